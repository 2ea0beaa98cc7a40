/*
 * Turns two remote lists into a ladder of boost steps and moves one world along it. The
 * constructor reads and trims the lists, restores the saved step and builds the rungs. PlayAd
 * starts the offer, OnAfterVideo writes the next step's duration, factor and number to the save,
 * and Update reads the remaining time back and resets the ladder once it is used up. Step changes
 * pass through SetBoostStep, which keeps the step in range and the rungs in line with it.
 */
#include "game/screens/GlobalSpeedBoostContext.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Numerics.h"
#include "framework/AppManagers.h"
#include "framework/Constants.h"
#include "framework/GameContext.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/GlobalSpeedBoostArrowContext.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "framework/Tracking.h"

namespace qel::display {

namespace {

constexpr const char* FactorsKey = "GlobalSpeedBoostFactors";
constexpr const char* TimesKey = "GlobalSpeedBoostTimes";

// The numbers of a comma-separated remote text, up to the first piece that
// is not a good number (empty pieces included).
std::vector<double> readList(const char* key, bool (*good)(double)) {
    const std::string text = pryl::Constants::Instance().GetRemoteString(key, false, true).value_or("");
    std::vector<double> values;
    std::string_view rest = text;
    for (;;) {
        // Without a further comma find gives npos, and substr then takes the whole rest as the
        // last piece. "2,3," still yields 2 and 3, but the empty piece at its end logs the
        // warning.
        const auto comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        double value = 0;
        if (!engine::num::TryParseInvariant(piece, value) || !good(value)) {
            engine::Log::Warning("GlobalSpeedBoost: " + std::string(key) + " \"" + text + "\" has no good number at \"" +
                                 std::string(piece) + "\"; the ladder ends before it");
            break;
        }
        values.push_back(value);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}


}  // namespace

GlobalSpeedBoostContext::GlobalSpeedBoostContext(WorldContext* world, QelGameSave* saveData) {
    GlobalSpeedBoostAvailable = pryl::Constants::Instance().GetRemoteBool("GlobalSpeedBoost", false, true);
    // Off: an empty model.
    if (!GlobalSpeedBoostAvailable.Get()) return;

    // Set before the first save() and worldId() below, which read these two members.
    this->saveData = saveData;
    worldContext = world;
    videoOffer = std::make_unique<RewardedVideoOffer>(*this, world ? &world->Root() : nullptr, TurnOffAds);

    globalSpeedBoostFactors = readList(FactorsKey, [](double v) { return std::isfinite(v) && v > 0; });
    globalSpeedBoostTimes = readList(TimesKey, [](double v) { return std::isfinite(v) && v >= 0; });
    // A step needs both its factor and its duration.
    const std::size_t steps = std::min(globalSpeedBoostFactors.size(), globalSpeedBoostTimes.size());
    if (globalSpeedBoostFactors.size() != globalSpeedBoostTimes.size())
        engine::Log::Warning("GlobalSpeedBoost: " + std::to_string(globalSpeedBoostFactors.size()) + " factors and " +
                             std::to_string(globalSpeedBoostTimes.size()) + " durations; the ladder has " +
                             std::to_string(steps) + " steps");
    // Both lists are cut to the shorter length, so one index fits both: 4 factors and 3 durations
    // leave 3 steps. Steps() reads the factor list, so this has to come before the saved step is
    // clamped.
    globalSpeedBoostFactors.resize(steps);
    globalSpeedBoostTimes.resize(steps);

    auto* s = save();
    // No rungs exist yet, so this sets only the step and Upgradeable; SetUpBoostArrows colours the
    // rungs afterwards. The clamped step is then written back to the save.
    SetBoostStep(s ? s->GlobalSpeedBoostStep.GetOrInsert(worldId()) : 0);
    if (s) s->GlobalSpeedBoostStep.Set(worldId(), boostStep);
    SetUpBoostArrows();

    languageConnection = engine::Localization::Instance().LanguageChanged.Connect([this] { SetDescritptionTextTime(); });
    SetDescritptionTextTime();
    if (world) TurnOffAds = world->Root().RemoveAds();
}

GlobalSpeedBoostContext::~GlobalSpeedBoostContext() = default;

QelGameSave* GlobalSpeedBoostContext::save() const {
    // The game model's current save; the one given at construction without one.
    if (worldContext)
        if (auto* game = worldContext->Root().GameModel()) return game->SaveData().get();
    return saveData;
}

const std::string& GlobalSpeedBoostContext::worldId() const {
    // The method returns a reference, so the empty fallback must outlive the call.
    static const std::string none;
    return worldContext ? worldContext->WorldId.Get() : none;
}

pryl::PopupManager* GlobalSpeedBoostContext::popups() const {
    if (worldContext) return worldContext->Root().Popups();
    return pryl::AppPopupManager();
}

void GlobalSpeedBoostContext::SetBoostStep(int value) {
    // A damaged save or a shorter ladder than the saved step.
    const int clamped = std::clamp(value, 0, Steps());
    if (clamped != value)
        engine::Log::Warning("GlobalSpeedBoost: step " + std::to_string(value) + " of " + worldId() + " taken as " +
                             std::to_string(clamped));
    Upgradeable = clamped < Steps();
    // Stored before the loop, because UpdateBoostArrowState compares each rung with this member.
    boostStep = clamped;
    for (int i = 0; i < static_cast<int>(BoostArrows.size()); ++i) UpdateBoostArrowState(i);
}

void GlobalSpeedBoostContext::SetUpBoostArrows() {
    BoostArrows.Clear();
    const int steps = Steps();
    for (int i = 0; i < steps; ++i) {
        auto arrow = std::make_shared<GlobalSpeedBoostArrowContext>(
            this, engine::num::FormatInvariant(globalSpeedBoostFactors[i]),
            static_cast<float>(globalSpeedBoostTimes[i]));
        // On a ladder of one step the rung is both start and end, and not mid.
        arrow->IsStart = i == 0;
        arrow->IsEnd = i + 1 == steps;
        arrow->IsMid = !arrow->IsStart.Get() && !arrow->IsEnd.Get();
        // Added first, since UpdateBoostArrowState looks the rung up in the collection and ignores
        // an index beyond it.
        BoostArrows.Add(std::move(arrow));
        UpdateBoostArrowState(i);
    }
}

void GlobalSpeedBoostContext::UpdateBoostArrowState(int index) {
    if (index < 0 || index >= static_cast<int>(BoostArrows.size())) return;
    auto& arrow = *BoostArrows[static_cast<std::size_t>(index)];
    // boostStep counts bought steps, so the active rung is one below it. With 2 of 4 bought, rung
    // 1 is active, rung 0 under and rungs 2 and 3 upper; with none bought, last is -1 and every
    // rung is upper.
    const int last = boostStep - 1;
    arrow.BoostUpperActive = index > last;
    arrow.BoostUnderActive = index < last;
    arrow.BoostActive = index == last;
}

void GlobalSpeedBoostContext::SetDescritptionTextTime() {
    // An empty ladder shows the text for a duration of 0.
    const double first = globalSpeedBoostTimes.empty() ? 0.0 : globalSpeedBoostTimes.front();
    DescriptionTextTime = pryl::LocaHelper::AsTimeString(static_cast<float>(first), true, false, false);
}

void GlobalSpeedBoostContext::Update(float elapsed) {
    if (!GlobalSpeedBoostAvailable.Get()) return;
    auto* s = save();
    // A missing save counts as no time left, so the ladder goes back to the bottom.
    const double t = s ? s->GlobalSpeedBoostTimer.Get(worldId(), 0.0) : 0.0;
    GlobalSpeedBoostActive = static_cast<float>(t) > 0;
    if (GlobalSpeedBoostActive.Get()) {
        BoostTime = pryl::LocaHelper::AsTimeString(static_cast<float>(t), true, false, false);
    } else {
        // Run out: the ladder starts at the bottom again; the text keeps its last value.
        SetBoostStep(0);
        if (s) s->GlobalSpeedBoostStep.Set(worldId(), 0);
    }
    if (worldContext) CurrentMoneyPerSecond = worldContext->MoneyPerSecond.Get();
    // Checked after the reset above, so the preview already uses the bottom step when the boost
    // has run out. Upgradeable also guarantees that boostStep is a valid index; at the top step
    // the preview keeps its last value.
    if (Upgradeable.Get()) {
        const double unboosted = boostStep > 0 ? globalSpeedBoostFactors[boostStep - 1] : 1.0;
        // The running factor is divided out before the next is applied: at 100 per second with
        // factors 2 and 3 and one step bought, the preview is 100 / 2 * 3 = 150.
        MoneyPerSecondPreview = CurrentMoneyPerSecond.Get() / unboosted * globalSpeedBoostFactors[boostStep];
    }
    if (videoOffer) videoOffer->Update(elapsed);
}

void GlobalSpeedBoostContext::PlayAd() {
    if (!GlobalSpeedBoostAvailable.Get() || !Upgradeable.Get()) return;
    // Every world offers under the one id: the offer registers again, so this
    // world's, which is asking, hears the end of the video.
    if (videoOffer) videoOffer->Play();
}

void GlobalSpeedBoostContext::OnAfterVideo(bool success) {
    // Checked again here, since the ladder can change between the tap and the end of the video.
    if (!success || !GlobalSpeedBoostAvailable.Get() || !Upgradeable.Get()) return;
    // The count of bought steps is also the index of the next one: with 1 bought, entry 1 is
    // applied and the step becomes 2. It is read now, so a boost that ended meanwhile starts again
    // at entry 0.
    const int s = boostStep;
    pryl::Tracking::TrackEvent("GlobalSpeedBoost_Step" + std::to_string(s));
    if (auto* data = save()) {
        // Replaced, not extended: each step runs its own full duration.
        data->GlobalSpeedBoostTimer.Set(worldId(), globalSpeedBoostTimes[s]);
        data->GlobalSpeedBoostFactor.Set(worldId(), globalSpeedBoostFactors[s]);
        SetBoostStep(s + 1);
        data->GlobalSpeedBoostStep.Set(worldId(), s + 1);
    } else {
        // Only the step in memory rises here; with no saved timer the next Update takes it back to
        // 0.
        SetBoostStep(s + 1);
    }
    if (worldContext)
        if (auto* game = worldContext->Root().GameModel()) game->Simulate();
}

void GlobalSpeedBoostContext::OpenGlobalSpeedBoostPopup() {
    if (auto* manager = popups()) manager->OpenPopup(PopupName, nullptr);
}

void GlobalSpeedBoostContext::CloseGlobalSpeedBoostPopup() {
    if (auto* manager = popups()) manager->ClosePopup(PopupName);
}

}  // namespace qel::display
