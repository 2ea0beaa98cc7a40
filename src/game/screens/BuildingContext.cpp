/*
 * Fills the bound values of one building's panel from its saved state and carries out the panel's
 * buttons. A tick reads the lock state and the boost timer, ticks the factories, sums up what they
 * finished, then sets the hints, the feedback and the tutorial highlights. Everything beyond the
 * panel is reached through the zone pointer: zone, world, root, game, save, where each getter
 * gives null when the link before it is missing. Detach() cuts that path at its start, and
 * Update() does nothing afterwards.
 */
#include "game/screens/BuildingContext.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "framework/GenericPopupContext.h"
#include "framework/LocaHelper.h"
#include "framework/PopupManager.h"
#include "game/Building.h"
#include "game/Definitions.h"
#include "game/GameConfig.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/QuestContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/ZoneContext.h"
#include "platform/VideoLoadingAnimationHelper.h"

namespace qel::display {

namespace {
constexpr const char* Lumberjack = "World0_Region0_Lumberjack";
constexpr const char* Hunter = "World0_Region0_Hunter";
// TutorialStep() hands out a plain int, so the enum's steps are cast to match it.
constexpr int StepOf(TutorialEnum step) { return static_cast<int>(step); }
}  // namespace

BuildingContext::BuildingContext(std::string buildingId, ZoneContext* parentContext,
                                 std::shared_ptr<qel::Building> building)
    : parentContext(parentContext), ownBuilding(std::move(building)) {
    // An unknown id is logged but does not stop construction: the rest runs on a default
    // definition.
    if (const auto* found = Definitions::BUILDINGS.Find(buildingId)) {
        definition = *found;
    } else {
        engine::Log::Warning("Building " + buildingId + " is not in the design");
    }
    Title = definition.LocaKey;
    BuildingId = buildingId;
    Image = definition.Image;
    updatePanelOffset();

    for (std::size_t i = 0; i < definition.Factories.size(); ++i) {
        const auto& factoryId = definition.Factories[i];
        const auto* factoryDefinition = Definitions::FACTORIES.Find(factoryId);
        if (!factoryDefinition) {
            engine::Log::Warning("Factory " + factoryId + " of " + buildingId + " is not in the design");
            continue;
        }
        // The index is the place in the design's list, counting manual and skipped factories too.
        // With the manual factory at 0, the first regular one gets 1, although it stands at 0 in
        // Factories.
        auto factory = std::make_shared<FactoryContext>(factoryId, parentContext, this, static_cast<int>(i));
        if (factoryDefinition->IsManual) ManualFactory = std::move(factory);
        else Factories.Add(std::move(factory));
    }

    if (auto* world = GetWorld()) GlobalSpeedBoost = world->GlobalSpeedBoost.Get();
    auto* root = Root();
    videoOffer = std::make_unique<RewardedVideoOffer>(*this, root, TurnOffAds);

    // Both go into the save's timer and the production, so only checked values.
    boostTime = static_cast<float>(
        GameConfig::RemoteNumber("CycleBoostTime", GameConfig::Range::NonNegative(), 1800.0));
    // Formatted once, like the length itself: a panel already built does not follow a later config
    // change. The default of 1800 s is half an hour.
    MaxBoostTime = pryl::LocaHelper::AsTimeString(boostTime, true, false, false);
    BoostStrength = GameConfig::CycleBoostStrength();
    // Both tab flags start as false, so the first tab has to be chosen here.
    OpenBuildingTab();
    if (root) TurnOffAds = root->RemoveAds();
}

BuildingContext::~BuildingContext() = default;

// With the pointer cleared, GetWorld() and the getters built on it give null, and TutorialStep()
// reports the finished step. The factories were given the same zone pointer, so each must be told
// too; the manual one is told separately because it is not in Factories.
void BuildingContext::Detach() {
    parentContext = nullptr;
    if (const auto manual = ManualFactory.Get()) manual->Detach();
    for (const auto& factory : Factories) factory->Detach();
}

WorldContext* BuildingContext::GetWorld() const { return parentContext ? parentContext->GetWorld() : nullptr; }

WorldMapRoot* BuildingContext::Root() const {
    auto* world = GetWorld();
    return world ? &world->Root() : nullptr;
}

qel::QelGame* BuildingContext::Game() const {
    auto* root = Root();
    return root ? root->GameModel() : nullptr;
}

qel::QelGameSave* BuildingContext::Save() const {
    auto* game = Game();
    return game ? game->SaveData().get() : nullptr;
}

// Without a root or a tutorial screen the tutorial counts as finished, so callers compare steps
// without a null check of their own.
int BuildingContext::TutorialStep() const {
    auto* root = Root();
    auto* tutorial = root ? root->TutorialScreen() : nullptr;
    return tutorial ? static_cast<int>(tutorial->TutorialStep) : TutorialContext::FinishedStep;
}

void BuildingContext::NextTutorialStep() {
    auto* root = Root();
    if (auto* tutorial = root ? root->TutorialScreen() : nullptr) tutorial->NextTutorialStep();
}

bool BuildingContext::InEventWorld() const {
    auto* root = Root();
    auto* active = root ? root->ActiveWorldScreen() : nullptr;
    return active && active->IsEventWorld.Get();
}

// Looked up again on each unlocked tick, so a reloaded table takes effect without a new panel. A
// building without an entry keeps the offset it has.
void BuildingContext::updatePanelOffset() {
    if (const auto* offset = Definitions::PANELOFFSETS.Find(BuildingId.Get())) PanelOffset = offset->YOffset;
}

void BuildingContext::Update(float elapsed) {
    if (!ownBuilding || !parentContext) return;
    IsLocked = !ownBuilding->Unlocked;
    HasCharacterAssigned = ownBuilding->AssignedCharacter != nullptr;
    // Must follow the IsLocked assignment above, whose fresh value it reads.
    HasManualFactory = ManualFactory.Get() != nullptr && !IsLocked.Get();
    // A locked building stops here: its factories are not ticked, and the values below keep what
    // they last held.
    if (IsLocked.Get()) return;

    // Cleared before the factories run, so goods finished in one frame are not shown again in the
    // next.
    Feedback = nullptr;
    if (auto* save = Save()) {
        // This read can write: a building without a timer gets an entry in the save.
        const double timeLeft = save->Bonus.BuildingBoostTimer.GetOrInsert(BuildingId.Get());
        IsAdRunning = timeLeft > 0;
        BoostTimeLeft = pryl::LocaHelper::AsTimeString(static_cast<float>(timeLeft), true, false, false);
    }
    if (const auto manual = ManualFactory.Get()) manual->Update(elapsed);
    updatePanelOffset();

    // Summed per product over the regular factories: 5 from one and 3 from another become a single
    // row of 8. The manual factory's goods are not counted.
    engine::OrderedMap<std::string, double> earned;
    bool upgrade = false;
    bool buy = false;
    // Copied: a factory's tick may reach the game, which must not change the list under us.
    const auto factories = Factories.Items();
    for (const auto& factory : factories) {
        factory->Update(elapsed);
        for (const auto& [product, amount] : factory->ProductsEarned) earned.GetOrInsert(product) += amount;
        // The first affordable factory not bought yet wins over the upgrades.
        if (factory->CanUpgrade.Get() && !buy) {
            // At most one of the two hints ends up true. With affordable factories at levels 3, 0
            // and 2, the first sets upgrade, the second replaces it with buy, and the third is
            // skipped because buy is set.
            upgrade = factory->Level.Get() != 0;
            buy = factory->Level.Get() == 0;
        }
    }
    UpgradeHintDisplayed = upgrade;
    BuyHintDisplayed = buy;
    updateFeedback(earned);

    // A selection stays set after its tab is closed, so the flag decides whether it is ticked.
    if (CharacterSelectionOpened.Get())
        if (const auto selection = CharacterSelection.Get()) selection->Update(elapsed);

    // Read once, so the four flags below agree on the same step. The ad button needs a later step
    // than the factory upgrade, so it is still off while that step is highlighted.
    const int s = TutorialStep();
    AdUnlocked = s > StepOf(TutorialEnum::FTUE_FACTORY_UPGRADE);
    TutorialFirstUnlockHighlight = s == StepOf(TutorialEnum::FTUE_FACTORY_UPGRADE);
    TutorialCharacterHighlight = s == StepOf(TutorialEnum::FTUE_ASSIGN_CHARACTER2) && !CharacterSelectionOpened.Get();
    TutorialCloseHighlight = s == StepOf(TutorialEnum::FTUE_OPEN_TRADEPOST);

    videoOffer->Update(elapsed);
}

void BuildingContext::updateFeedback(const engine::OrderedMap<std::string, double>& earned) {
    if (earned.empty()) return;  // Feedback is none already
    std::vector<std::shared_ptr<ProductContext>> rows;
    bool transportMaxReached = false;
    auto* game = Game();
    auto* zones = game ? game->ZoneManager() : nullptr;
    const std::string zoneId = parentContext && parentContext->Zone() ? parentContext->Zone()->ZoneId : "";
    for (const auto& [product, amount] : earned) {
        rows.push_back(std::make_shared<ProductContext>(product, amount));
        MaxContainsProduct(transportMaxReached, zoneId, product, zones);
    }
    // One product that went to sale decides for the whole frame: with two products finished and
    // one of them sold, only the currency pulse is shown and the rows are dropped. Feedback then
    // stays null, as Update() left it.
    if (transportMaxReached) {
        // The pulse goes out even when the world or its currency is not found; the icon is then
        // left blank.
        std::string icon;
        auto* root = Root();
        if (auto* active = root ? root->ActiveWorldScreen() : nullptr)
            if (const auto* world = Definitions::WORLDS.Find(active->WorldId.Get()))
                if (const auto* resource = Definitions::RESOURCES.Find(world->Currency)) icon = resource->FontIcon;
        constexpr double hidden = -std::numeric_limits<double>::infinity();
        MoneyFeedback.Pulse(std::make_shared<ResourceContext>(icon, "", hidden, hidden, std::nullopt, false), nullptr);
        return;
    }
    Feedback = std::make_shared<ProductCollectionContext>(std::move(rows), false);
}

void BuildingContext::MaxContainsProduct(bool& transportMaxReached, const std::string& zoneId,
                                         const std::string& productId, qel::ZoneManager* zoneManager) {
    if (!zoneManager) return;
    auto* zone = zoneManager->ZoneTransportMaxReached.Find(zoneId);
    if (!zone) return;
    // A product the zone's route does not carry is sold straight away.
    const bool reached = zone->Contains(productId) ? zone->At(productId) : zone->Set(productId, true);
    // The flag is only ever raised, so one variable can be passed along a list of products: after
    // a true, a product that is not at its maximum leaves it true. The lookup above still runs for
    // each product, as it may add an entry.
    if (!transportMaxReached) transportMaxReached = reached;
}

void BuildingContext::OnOpenBuilding() {
    DisplayCharacterSelection = !InEventWorld();
    OpenBuildingTab();
    IsNew = false;
    auto* root = Root();
    auto* popups = root ? root->Popups() : nullptr;
    // This is the lock state of the last tick. The tab and the new mark above are reset for a
    // locked building as well.
    if (IsLocked.Get()) {
        if (popups)
            popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                              std::make_shared<pryl::GenericPopupContext>(popups, "GenericLockedTitle",
                                                                          "GenericLockedText"));
        return;
    }
    if (popups) {
        // The popup manager needs shared ownership of the panel. If no shared pointer holds it,
        // the lock gives null and the panel is not opened.
        if (auto self = weak_from_this().lock()) popups->OpenPopup(PopupName, std::move(self));
        else engine::Log::Error("Building panel " + BuildingId.Get() + " is not held by a shared pointer");
    }
    // One opening moves the tutorial on by one call at most: the step is read again for the second
    // check, but the building cannot have both ids.
    if (TutorialStep() == StepOf(TutorialEnum::FTUE_OPEN_BUILDING) && BuildingId.Get() == Lumberjack)
        NextTutorialStep();
    if (TutorialStep() == StepOf(TutorialEnum::FTUE_ASSIGN_CHARACTER) && BuildingId.Get() == Hunter)
        NextTutorialStep();
}

void BuildingContext::OnClose() {
    if (TutorialStep() == StepOf(TutorialEnum::FTUE_CLOSE_BUILDING) && BuildingId.Get() == Lumberjack)
        NextTutorialStep();
    // Leaving at this step sends the tutorial back to the one that waits for this building to be
    // opened, so OnOpenBuilding() can move it on again.
    if (TutorialStep() == StepOf(TutorialEnum::FTUE_ASSIGN_CHARACTER2) && BuildingId.Get() == Hunter) {
        auto* root = Root();
        if (auto* tutorial = root ? root->TutorialScreen() : nullptr)
            tutorial->SetTutorialStep(TutorialEnum::FTUE_ASSIGN_CHARACTER, true);
    }
    auto* root = Root();
    // Closes every open popup, not just this panel.
    if (auto* popups = root ? root->Popups() : nullptr) popups->CloseAllPopups();
    CharacterSelectionOpened = false;
    BuildingOpened = true;
}

// The two flags are kept opposite, here and in OpenCharacterSelectionTab(); change them together,
// or both tabs or neither would show.
void BuildingContext::OpenBuildingTab() {
    CharacterSelectionOpened = false;
    BuildingOpened = true;
}

void BuildingContext::OpenCharacterSelectionTab() {
    // The target is this building, so the route is null. The raw pointer relies on the panel
    // keeping its building alive.
    CharacterSelection = std::make_shared<CharacterSelectionContext>(Root(), ownBuilding.get(), nullptr);
    CharacterSelectionOpened = true;
    BuildingOpened = false;
}

void BuildingContext::OnVideo() { videoOffer->Play(); }

void BuildingContext::OnAfterVideo(bool success) {
    // A failed video leaves a boost that is already running as it is.
    if (!success) return;
    auto* game = Game();
    auto* save = game ? game->SaveData().get() : nullptr;
    if (!save) return;
    // Set, not added: a new video restarts the boost at its full length.
    save->Bonus.BuildingBoostTimer.Set(BuildingId.Get(), boostTime);
    // Comes after the timer is set, so the simulation works on a save that already holds the
    // boost.
    game->Simulate();
}

void BuildingContext::UpdateQuestState() {
    auto* root = Root();
    auto* active = root ? root->ActiveWorldScreen() : nullptr;
    // Without an active world, or while locked, HasQuestItem keeps its last answer.
    if (!active || IsLocked.Get()) return;
    const auto quest = active->Quest.Get();
    const std::string questProduct = quest && quest->ProductId() ? *quest->ProductId() : "";
    bool found = false;
    for (const auto& factory : Factories)
        for (const auto& output : factory->Outputs)
            if (output->ProductId == questProduct) found = true;
    HasQuestItem = found;
}

// Another building's id clears the mark, so sending one id to all buildings leaves only the
// matching one marked.
void BuildingContext::SetIsNew(const std::string& newItemId) { IsNew = newItemId == BuildingId.Get(); }

}  // namespace qel::display
