/*
 * Runs the tutorial from a fixed step table and a few membership lists. The constructor takes the
 * step from the save, and later changes pass through SetTutorialStep, which writes the member and
 * the save, lets enter run the step's side effects and then sends the events. Update derives the
 * panel's fields from the current step and the place the player is in, so a step change shows at
 * the next tick.
 */
#include "game/screens/TutorialContext.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/CalcUtils.h"
#include "framework/PopupManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelGameContext.h"
#include "game/screens/RegionContext.h"
#include "game/screens/ScreenData.h"
#include "game/screens/WorldContext.h"
#include "game/screens/ZoneContext.h"
#include "framework/Tracking.h"
#include "widgets/OptionsContext.h"

namespace qel::display {

namespace {

using E = TutorialEnum;

constexpr int at(E step) { return static_cast<int>(step); }

const std::string None;
const std::string Zone0 = "World0_Region0_Zone0";
const std::string Everywhere = "everywhere";

// An empty TextKey marks a step without a hint: the panel stays hidden and going back is allowed.
struct StepRow {
    std::string TextKey;
    std::string DisplayedIn;
};

// Index = step: the hint's key and where it shows.
const std::array<StepRow, TutorialContext::StepCount>& stepTable() {
    // The row's position is the step number, so a row added in the middle shifts every later step
    // away from its enum value. The rows copy None, Zone0 and Everywhere on the first call, which
    // must therefore come after those constants are constructed.
    static const std::array<StepRow, TutorialContext::StepCount> table = {{
        {"FTUE_INTRODUCTION", "World0"},
        {"FTUE_WORLD_MAP", "World0"},
        {"FTUE_REGION_CLICK", "World0_Region0"},
        {"FTUE_TAP_MANUAL_FACTORY", Zone0},
        {"FTUE_OPEN_BUILDING", Zone0},
        {None, None},
        {None, None},
        {"FTUE_QUEST_EXPLAINATION", Zone0},
        {None, None},
        {"FTUE_TOWN_EXPLAINATION", Zone0},
        {None, None},
        {"FTUE_OPEN_TRANSPORT", Zone0},
        {"FTUE_UPGRADE_TRANSPORT", "TransportPopup"},
        {"FTUE_TRANSPORT_EXPLAINATION", "TransportPopup"},
        {None, None},
        {"FTUE_OPEN_STORAGE", "TransportPopup"},
        {"FTUE_STORAGE_EXPLAINATION", "TransportPopup"},
        {"FTUE_OPEN_TRADEPOST", Zone0},
        {"FTUE_UPGRADE_TRADEPOST", Everywhere},
        {"FTUE_TRADEPOST_EXPLAINATION", Everywhere},
        {"FTUE_FOREST_GUILD_CHEST", Everywhere},
        {None, None},
        {"FTUE_OPEN_GUILD_CHEST", Everywhere},
        {"FTUE_OPEN_GUILD_CHEST", Everywhere},
        {None, None},
        {"FTUE_ASSIGN_CHARACTER", Zone0},
        {"FTUE_ASSIGN_CHARACTER", Zone0},
        {"FTUE_USE_ABILITY", Zone0},
        {"FTUE_ABILITY_EXPLAINATION", Zone0},
        {"FTUE_OUTRO", Everywhere},
        {None, None},
    }};
    return table;
}

// Membership lists, in the order the panel's design lists them.
const std::vector<int> hardSteps = {0, 7, 13, 29, 9, 19, 28, 20};
// Matters only for steps that are also hard: 7, 13 and 19 lose their blocker, which leaves it on
// 0, 9, 20, 28 and 29.
const std::vector<int> hardStepBlockerExceptions = {7, 11, 13, 15, 16, 19};
const std::vector<int> topPositions = {2, 11, 7, 22, 25};
const std::vector<int> tutorialCharacterDisplayed = {0, 29, 9};

// Steps not listed have no task. Step 6 is one, so the overview hides between 5 and 7.
const engine::OrderedMap<int, std::string>& tutorialProgressText() {
    static const engine::OrderedMap<int, std::string> tasks = [] {
        engine::OrderedMap<int, std::string> m;
        m.Set(10, "FTUE_SHORT_UNLOCK_TOWN");
        m.Set(9, "FTUE_SHORT_UNLOCK_TOWN");
        m.Set(8, "FTUE_SHORT_UNLOCK_HUNTER");
        m.Set(7, "FTUE_SHORT_UNLOCK_HUNTER");
        m.Set(5, "FTUE_SHORT_UPGRADE_FACTORY");
        m.Set(21, "FTUE_SHORT_TO_FOREST");
        return m;
    }();
    return tasks;
}

bool contains(const std::vector<int>& list, int step) { return std::find(list.begin(), list.end(), step) != list.end(); }

// Guards the unchecked array index in the lookups; valid steps are 0 to 30.
bool inTable(int step) { return step >= 0 && step < TutorialContext::StepCount; }

// The step gifts: "Money" paid on entering the step.
double giftOf(int step) {
    if (step == at(E::FTUE_UPGRADE_TRANSPORT)) return 1000.0;
    if (step == at(E::FTUE_UPGRADE_TRADEPOST)) return 22000.0;
    return 0.0;
}

}  // namespace

// ---- the table -------------------------------------------------------------------------

const std::string& TutorialContext::TextKey(int step) { return inTable(step) ? stepTable()[step].TextKey : None; }

const std::string& TutorialContext::DisplayedIn(int step) {
    return inTable(step) ? stepTable()[step].DisplayedIn : None;
}

const std::string* TutorialContext::ProgressText(int step) { return tutorialProgressText().Find(step); }

bool TutorialContext::IsHardStep(int step) { return contains(hardSteps, step); }

bool TutorialContext::ShowsBlocker(int step) {
    return IsHardStep(step) && !contains(hardStepBlockerExceptions, step);
}

bool TutorialContext::IsTopPosition(int step) { return contains(topPositions, step); }

bool TutorialContext::ShowsCharacter(int step) { return contains(tutorialCharacterDisplayed, step); }

// Asks the save alone, so it needs no TutorialContext; a stored value above 30 counts as finished
// too.
bool TutorialContext::IsFinished(const QelGameSave& save) { return at(save.TutorialEnumStep) >= FinishedStep; }

// ---- building ------------------------------------------------------------------------------

TutorialContext::TutorialContext(QelGameContext* parentContext) : parentContext(parentContext) {
    // Without a save the tutorial stays at the introduction and nothing is repaired.
    auto* s = save();
    if (!s) return;
    // A stored -1 becomes 0 and a stored 45 becomes 30, so the table lookups start from a valid
    // step.
    TutorialStep = static_cast<TutorialEnum>(std::clamp(at(s->TutorialEnumStep), 0, FinishedStep));
    // Older saves never kept the highest step: what they had reached was paid.
    s->TutorialHighestStep = std::clamp(std::max(s->TutorialHighestStep, at(TutorialStep)), 0, FinishedStep);
    // Must follow the raise of the highest step. A save at 12 with highest 0 is raised to 12 and
    // only then set back to 11; otherwise reaching 12 again would pay the 1000 a second time.
    repairAtLoad();
}

// Looked up on every call and not kept; null without a root, a game or a save, which callers must
// test. Locals named `save` hide it, hence this->save().
QelGameSave* TutorialContext::save() const {
    auto* game = parentContext ? parentContext->Model() : nullptr;
    return game ? game->SaveData().get() : nullptr;
}

// At most one repair applies, because no target (4, 11, 15, 22, 25) is itself a step tested for.
// Each goes through SetTutorialStep, so the save follows and the target's events are sent again.
void TutorialContext::repairAtLoad() {
    // Each test sees what the one before made.
    const int s = at(TutorialStep);
    if (s == at(E::FTUE_UPGRADE_TRANSPORT) || s == at(E::FTUE_TRANSPORT_EXPLAINATION))
        SetTutorialStep(E::FTUE_OPEN_TRANSPORT, true);
    if (TutorialStep == E::FTUE_STORAGE_EXPLAINATION) SetTutorialStep(E::FTUE_OPEN_STORAGE, true);
    if (TutorialStep == E::FTUE_FACTORY_UPGRADE) SetTutorialStep(E::FTUE_OPEN_BUILDING, true);
    if (TutorialStep == E::FTUE_OPEN_GUILD_CHEST2) SetTutorialStep(E::FTUE_OPEN_GUILD_CHEST, true);
    // Step 24 waits for the pack's result popup, which a restart (or a
    // popup closing everything) has taken away. A pack still owned (its roll
    // was undone) is opened again from 22; an opened one has brought the
    // guild member, so the tutorial goes on with it.
    if (TutorialStep == E::FTUE_WAIT_FOR_GUILD_MEMBERS)
        SetTutorialStep(ItemAmount(TutorialPack) > 0 ? E::FTUE_OPEN_GUILD_CHEST : E::FTUE_ASSIGN_CHARACTER, true);
    if (TutorialStep == E::FTUE_ASSIGN_CHARACTER2) SetTutorialStep(E::FTUE_ASSIGN_CHARACTER, true);
}

// ---- moving ---------------------------------------------------------------------------------

void TutorialContext::NextTutorialStep() {
    const int s = at(TutorialStep);
    if (s >= FinishedStep) return;
    SetTutorialStep(static_cast<TutorialEnum>(s + 1), true);
    // Step 14 has been entered, saved and tracked by now; 15 replaces it within the same call.
    if (TutorialStep == E::FTUE_CLOSE_TRANSPORT) SetTutorialStep(E::FTUE_OPEN_STORAGE, true);
}

void TutorialContext::PreviousTutorialStep() {
    const int s = at(TutorialStep);
    // Tests the table, not CanGoBack, which is only as fresh as the last Update. From 6 the player
    // can go back to 5 and then 4, where the hint text stops it.
    if (s <= 0 || s >= FinishedStep || !TextKey(s).empty()) return;
    SetTutorialStep(static_cast<TutorialEnum>(s - 1), true);
}

void TutorialContext::SetTutorialStep(TutorialEnum step, bool track) {
    int s = at(step);
    if (!inTable(s)) {
        const int kept = std::clamp(s, 0, FinishedStep);
        engine::Log::Warning("TutorialContext: step " + std::to_string(s) + " is no step; using " +
                             std::to_string(kept));
        // A jump to 40 ends at 30 and so finishes the tutorial; one to -3 restarts at 0.
        s = kept;
    }
    TutorialStep = static_cast<TutorialEnum>(s);
    // Both fields must change together; the constructor reads back only TutorialEnumStep.
    if (auto* save = this->save()) {
        save->TutorialStep = s;
        save->TutorialEnumStep = TutorialStep;
    }
    enter(s);
    if (track) {
        pryl::Tracking::TrackEvent("TutorialStep" + std::to_string(s));
        pryl::Tracking::TrackEvent(engine::EnumName(TutorialStep));
    }
}

void TutorialContext::enter(int step) {
    // Stands before the first-time test, so a rewind to 22 makes a new feedback as well.
    if (step == at(E::FTUE_OPEN_GUILD_CHEST))
        FakeFeedback = std::make_shared<ItemFeedbackContext>("UI-Lootbox", pryl::FeedbackTarget::Inventory, "");
    auto* save = this->save();
    // A step already reached pays nothing again.
    const bool firstTime = !save || step > save->TutorialHighestStep;
    // Skipped steps count as reached. A jump from 10 to 18 pays only the 22000 of 18, and a later
    // visit to 12 pays nothing.
    if (save && firstTime) save->TutorialHighestStep = step;
    // Without a save every entry counts as first: no gift can be paid, but reaching 30 is still
    // reported.
    if (!firstTime) return;
    if (const double gift = giftOf(step); gift > 0 && save)
        pryl::CalcUtils::AddValue(save->Currencies, std::string("Money"), gift);
    if (step == FinishedStep) pryl::Tracking::TrackTutorialCompleted();
}

void TutorialContext::ToggleSound() {
    const auto& options = parentContext ? parentContext->Options.Get() : nullptr;
    if (!options) return;
    options->ToggleMusic.Invoke();
    options->ToggleSound.Invoke();
}

// ---- the panel ------------------------------------------------------------------------------

void TutorialContext::Update(float) {
    const int s = at(TutorialStep);
    // The label depends on the step that follows: 0 shows "TutorialNext" because 1 has a hint, 4
    // shows "TutorialOK" because 5 has none.
    if (s >= FinishedStep) NextStepText = "TutorialComplete";
    else NextStepText = TextKey(s + 1).empty() ? "TutorialOK" : "TutorialNext";

    ManualStep = IsHardStep(s);
    DisplayBlocker = ShowsBlocker(s);
    DisplayTop = IsTopPosition(s);
    DisplayBot = !DisplayTop.Get();
    DisplayCharacter = ShowsCharacter(s);

    // Set before updateDisplayed, which reads it to hide steps without a hint.
    TutorialText = TextKey(s);
    CanGoBack = TutorialText.Get().empty();
    updateDisplayed();

    ContainsReward = false;
    RewardText = "";
    // Counted from one for the player: step 0 shows 1 of 30, step 29 shows 30 of 30.
    CurrentStep = s + 1;
    MaxStep = FinishedStep;

    const std::string* task = ProgressText(s);
    TutorialOverviewDisplayed = task != nullptr;
    // With no task the old text stays; TutorialOverviewDisplayed tells whether it applies.
    if (task) TutorialOverviewTask = *task;
}

void TutorialContext::updateDisplayed() {
    const std::string& place = DisplayedIn(at(TutorialStep));
    bool shown = place == Everywhere;
    if (!shown && !place.empty() && parentContext) {
        if (const auto& world = parentContext->ActiveWorld.Get()) {
            const auto& region = world->ActiveRegion.Get();
            const auto& zone = world->ActiveZone.Get();
            // Ids must match exactly. A "World0" hint shows anywhere in that world, while a
            // "World0_Region0_Zone0" hint needs that zone to be the active one.
            shown = place == world->WorldId.Get() || (region && place == region->RegionId.Get()) ||
                    (zone && place == zone->ZoneId.Get());
        }
        // Reached only when no world, region or zone matched; the place is then tried as a popup
        // name, and only the top popup counts.
        if (auto* popups = parentContext->PopupManager(); !shown && popups) shown = popups->IsTopPopup(place);
    }
    TutorialDisplayed = !TutorialText.Get().empty() && shown;
}

}  // namespace qel::display
