/*
 * Keeps the quest bar of one world in step with the unlock manager and carries out the claim.
 * Update() pulls the current step each tick, fills the bound properties and opens the completion
 * popup when a step becomes claimable; OnClaim() advances the manager, then refreshes the worlds
 * and the tutorial. OpenQuestPopup() builds the path rows and finds the zone that
 * OnOpenTargetZone() later opens. Popups and the tutorial step are read through the root, with
 * other sources when there is none.
 */
#include "game/screens/QuestContext.h"

#include <algorithm>
#include <utility>

#include "engine/Numerics.h"
#include "framework/CalcUtils.h"
#include "framework/Constants.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "game/Definitions.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/UnlockManager.h"
#include "game/screens/ContinentContext.h"
#include "game/screens/PrestigeContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/RegionContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/ZoneContext.h"
#include "framework/Tracking.h"

namespace qel::display {

namespace {

constexpr int ExplanationStep = static_cast<int>(TutorialEnum::FTUE_QUEST_EXPLAINATION);  // 7
constexpr int HunterStep = static_cast<int>(TutorialEnum::FTUE_HUNTER_UNLOCK);             // 8
constexpr int TownStep = static_cast<int>(TutorialEnum::FTUE_TOWN_UNLOCK);                 // 10
constexpr const char* TownUnlock = "Town1";

// The root screen model of the running game, when it drives this world.
template <class Table>
const auto* findIn(const Table& perWorld, const std::string& worldId, const std::string& id) {
    // A world without a table and an id missing from its table both give null, so callers need
    // only one check.
    const auto* table = perWorld.Find(worldId);
    return table ? table->Find(id) : nullptr;
}

}  // namespace

QuestContext::QuestContext(WorldMapRoot* root, UnlockManager*, std::string worldId)
    : root(root), worldId(std::move(worldId)) {
    // The map marks the buildings of the quest product before the bar is
    // first ticked (the bar only shows from tutorial step 7).
    if (auto* manager = unlocks()) {
        def = manager->GetCurrentUnlockStepDefinition(this->worldId);
        IsLastStep = def.IsLastStep;
        productId = def.Product;
    }
}

std::optional<std::string> QuestContext::ProductId() const {
    if (productId.Get().empty()) return std::nullopt;
    return productId.Get();
}

UnlockManager* QuestContext::unlocks() const {
    auto* game = QelGame::Instance();
    return game ? game->UnlockManager() : nullptr;
}

pryl::PopupManager* QuestContext::popups() const {
    if (root) return root->Popups();
    auto* app = pryl::PrylMain<>::Instance();
    return app ? app->PopupManager() : nullptr;
}

int QuestContext::tutorialStep() const {
    // The live tutorial screen counts before the save; with neither at hand the tutorial is taken
    // as finished.
    if (auto* tutorial = root ? root->TutorialScreen() : nullptr) return static_cast<int>(tutorial->TutorialStep);
    auto* game = QelGame::Instance();
    if (const auto& save = game ? game->SaveData() : nullptr) return static_cast<int>(save->TutorialEnumStep);
    return TutorialContext::FinishedStep;
}

bool QuestContext::tutorialPanelDisplayed() const {
    auto* tutorial = root ? root->TutorialScreen() : nullptr;
    return tutorial && tutorial->TutorialDisplayed.Get();
}

bool QuestContext::inTutorial() const {
    if (root) return root->IsInTutorial();
    return tutorialStep() != TutorialContext::FinishedStep;
}

bool QuestContext::isEventWorld() const {
    if (const auto* world = Definitions::WORLDS.Find(worldId)) return world->IsEventWorld;
    return root && root->ShowsEventWorld();
}

// ---- the tick ------------------------------------------------------------------------

void QuestContext::Update(float) {
    auto* manager = unlocks();
    if (!manager) return;
    def = manager->GetCurrentUnlockStepDefinition(worldId);
    if (def.IsLastStep) {
        // The list is exhausted for good: the map hides the bar.
        IsLastStep = true;
        // Everything below is skipped, so the other properties keep the values they had before.
        return;
    }

    IsMoneyReward = def.MoneyReward > 0;
    IsUnlockReward = !IsMoneyReward.Get();
    const auto* product = Definitions::PRODUCTS.Find(def.Product);
    ProductImage = product ? product->Icon : std::string();
    productId = def.Product;
    ProductString = product ? product->LocaKey : std::string();
    ProductRequirementAmount = def.Amount;
    Progress = std::min(manager->GetUnlockPercentage(worldId), 100.0);

    unlockId = manager->GetNextUnlock(worldId);
    // A money step unlocks no map node and still shows its reward; an unlock
    // step whose target the world lacks keeps its texts.
    if (!unlockId.empty() || IsMoneyReward.Get()) rewardTexts();

    auto& config = pryl::Constants::Instance();
    UseQuestCompletionAnim = config.GetRemoteBool(CompletionAnimKey, false, false);
    UseQuestCompletionButton = !UseQuestCompletionAnim.Get();

    CanClaim = manager->CanUnlockStep(worldId);
    // A completion reached while the tutorial speaks waits until it is done.
    if (tutorialStep() >= HunterStep && !tutorialPanelDisplayed()) {
        // Opens only on the change from not claimable to claimable. lastCanClaim is written solely
        // inside this gate, so a step first completed at tutorial step 7 still counts as a change
        // once step 8 is reached and the panel is hidden.
        if (CanClaim.Get() && CanClaim.Get() != lastCanClaim && UseQuestCompletionAnim.Get()) {
            auto* popupManager = popups();
            // The popup gets this object as its model, which needs a shared owner; lock() gives
            // null without one and no popup opens.
            if (auto self = weak_from_this().lock(); popupManager && self) {
                if (!popupManager->IsTopPopup(std::string(OfflinePopupName))) popupManager->CloseAllPopups();
                popupManager->OpenPopup(QuestPopupName, self);
            }
        }
        lastCanClaim = CanClaim.Get();
    }

    // An event goes out only when the rounded value changes: 44 then 46 moves it from 40 to 50 and
    // reports 50, while 46 then 52 stays at 50 and reports nothing.
    const double rounded = roundOffTens(Progress.Get());
    if (rounded != lastPercentage && inTutorial())
        pryl::Tracking::TrackEvent("QuestProgress_" + UnlockName.Get() + "_" + engine::num::FormatInvariant(rounded));
    lastPercentage = rounded;

    tutorialUpdate();
}

void QuestContext::rewardTexts() {
    // The id is looked up as a region, then a zone, then a building; the first hit wins and the
    // later lookups are skipped.
    const auto* region = findIn(Definitions::REGIONS, worldId, unlockId);
    const auto* zone = region ? nullptr : findIn(Definitions::ZONES, worldId, unlockId);
    const auto* building = region || zone ? nullptr : Definitions::BUILDINGS.Find(unlockId);

    // MoneyReward has to be set first: when no map node is found, the last branch below formats it
    // into UnlockName, so a money step shows its amount where others show a name.
    if (IsMoneyReward.Get()) MoneyReward = def.MoneyReward;
    else UnlockName = region ? region->LocaKey : zone ? zone->LocaKey : building ? building->LocaKey : unlockId;

    if (region) {
        QuestRewardImage = RegionRewardImage;
    } else if (zone) {
        QuestRewardImage = zone->Icon;
    } else if (building) {
        QuestRewardImage = building->Image;
    } else {
        QuestRewardImage = MoneyRewardImage;
        UnlockName = pryl::CalcUtils::FormatNumber(MoneyReward.Get(), true, false);
    }
}

void QuestContext::tutorialUpdate() { IsHighlighted = tutorialStep() == ExplanationStep && tutorialPanelDisplayed(); }

double QuestContext::roundOffTens(double value) { return engine::num::RoundHalfEven(value / 10) * 10; }

// ---- commands ------------------------------------------------------------------------

void QuestContext::OnClaim() {
    auto* manager = unlocks();
    // The button may still show for a step that is no longer (or not yet)
    // claimable: nothing is reported and the tutorial stays.
    if (!manager || !manager->CanUnlockStep(worldId)) return;
    // Kept from before the step advances, since the event and the tutorial check below are about
    // the claimed step.
    const std::string claimedName = UnlockName.Get();
    // Asked before UnlockNextStep(), after which the manager would answer for the following step.
    unlockId = manager->GetNextUnlock(worldId);

    std::string event = "QuestCollected_" + claimedName;
    // A claim of "Town1" reports "QuestCollected_Town1" in World0 and
    // "QuestCollected_Town1_World1" in a world with the id "World1".
    if (worldId != MainWorld) event += "_" + worldId;
    pryl::Tracking::TrackEvent(event);

    manager->UnlockNextStep(worldId);
    def = manager->GetCurrentUnlockStepDefinition(worldId);
    productId = def.Product;

    if (auto* r = root) {
        const std::optional<std::string> newItem = unlockId.empty() ? std::nullopt : std::optional(unlockId);
        // Copies: a refresh must not change the list being walked.
        const std::vector<std::shared_ptr<WorldContext>> worlds = r->WorldScreens();
        // All worlds are marked before the first one refreshes, so no refresh runs while another
        // world still lacks the mark. A step without a map node passes nullopt.
        for (const auto& world : worlds) world->SetIsNewUpdate(newItem);
        for (const auto& world : worlds) world->ForceUpdateAll();

        // Step 8 moves on with whatever is claimed, step 10 only when the claimed name is "Town1";
        // a claim at another step does not advance the tutorial here.
        const int step = tutorialStep();
        if (auto* tutorial = r->TutorialScreen();
            tutorial && (step == HunterStep || (step == TownStep && claimedName == TownUnlock)))
            tutorial->NextTutorialStep();
        r->OnClosePopups();
    } else if (auto* popupManager = popups()) {
        popupManager->CloseAllPopups();
    }
}

void QuestContext::OpenQuestPopup() {
    pryl::Tracking::TrackEvent("OpenQuestInformationPopup");
    auto* manager = unlocks();
    // The property is as old as the last tick, so the manager is asked as well.
    const bool lastStep =
        IsLastStep.Get() || (manager && manager->GetCurrentUnlockStepDefinition(worldId).IsLastStep);
    if (lastStep) {
        if (!root) return;
        if (isEventWorld()) root->OpenEventInformationPopup();
        else if (auto* prestige = root->PrestigeScreen()) prestige->OnOpen();
        return;
    }

    auto* popupManager = popups();
    if (auto self = weak_from_this().lock(); popupManager && self) popupManager->OpenPopup(InformationPopupName, self);
    // Has to run before targetZoneName is read below, since this call is what sets it.
    BuildPath();

    auto* world = root ? root->ActiveWorldScreen() : nullptr;
    if (!world || targetZoneName.empty()) return;
    if (auto zone = world->FindZone(targetZoneName)) targetZone = zone;
}

void QuestContext::BuildPath() {
    // Cleared before the checks, so without a manager or a product the list ends up empty instead
    // of showing old rows.
    Path.Clear();
    auto* manager = unlocks();
    if (!manager || productId.Get().empty()) return;
    const auto path = manager->GetPathForProduct(productId.Get(), false);

    const auto* activeWorld = root ? root->ActiveWorldScreen() : nullptr;
    // Zones are looked up in the world on screen, or in the quest's own world when none is active.
    const std::string& zoneWorld = activeWorld ? activeWorld->WorldId.Get() : worldId;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::string& id = path[i];
        std::string text;
        // The position in the path gives the meaning: 0 is the region id, shown as it is, 1 the
        // zone and 2 the building. A known zone id such as "World0_Region0_Zone0" shows as its
        // LocaKey in the row, while targetZoneName keeps the id for FindZone().
        if (i == 0) {
            text = id;
        } else if (i == 1) {
            const auto* zone = findIn(Definitions::ZONES, zoneWorld, id);
            text = zone ? zone->LocaKey : id;
            targetZoneName = id;
        } else if (i == 2) {
            const auto* building = Definitions::BUILDINGS.Find(id);
            text = building ? building->LocaKey : id;
            ProductionLocation = text;
        }
        Path.Add(std::make_shared<StringContext>(std::move(text)));
    }
}

void QuestContext::OnOpenTargetZone() {
    pryl::Tracking::TrackEvent("QuestInformationPopupGoToZone");
    // Closing does not depend on a target: if the zone is gone, the popup still closes and nothing
    // opens.
    CloseQuestPopup();
    if (const auto zone = targetZone.lock()) zone->OnOpenBreadCrumb(false);
}

void QuestContext::CloseQuestPopup() {
    if (auto* manager = popups()) manager->ClosePopup(InformationPopupName);
}

}  // namespace qel::display
