/*
 * Mirrors one factory of a building for its panel row, regular or started by hand. Update reads
 * the saved state through the parent and zone contexts and derives progress, finished cycles,
 * startability and upgrade price from it. Upgrade and the manual taps change the game through the
 * zone manager, and most of the effect shows on a later Update. Parent, zone, game and save may
 * each be absent, so the accessors return null or empty and callers check. Manual starts run as an
 * engine routine owned by the row, which Detach and the destructor stop.
 */
#include "game/screens/FactoryContext.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/TextFormat.h"
#include "game/Building.h"
#include "game/Definitions.h"
#include "game/GameConfig.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TutorialEnum.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"
#include "game/screens/BuildingContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/ZoneContext.h"
#include "framework/Tracking.h"

namespace qel::display {

namespace {
constexpr int StepOf(TutorialEnum step) { return static_cast<int>(step); }

// Seconds rounded up to hundredths. A value that is a whole number of
// hundredths but not exactly representable (0.07 x 100 = 7.000000000000001)
// stays as it is instead of going up by one.
double CeilHundredths(double seconds) {
    // For example 1.234 gives 123.4, which goes up to 124 and returns 1.24.
    const double hundredths = seconds * 100.0;
    const double nearest = std::round(hundredths);
    // The tolerance grows with values above 1 hundredth, as the rounding error of a double does.
    if (std::abs(hundredths - nearest) <= 1e-9 * std::max(1.0, std::abs(hundredths))) return nearest / 100.0;
    return std::ceil(hundredths) / 100.0;
}
}  // namespace

FactoryContext::FactoryContext(std::string factoryId, ZoneContext* zoneContext, BuildingContext* parentContext,
                               int factoryIndex)
    : parentContext(parentContext), zoneContext(zoneContext), factoryIndex(factoryIndex) {
    // An unknown factory keeps a default definition, so the row still exists under its id.
    if (const auto* found = Definitions::FACTORIES.Find(factoryId)) definition = *found;
    else engine::Log::Warning("Factory " + factoryId + " is not in the design");
    IsManual = definition.IsManual;
    // Moved only now, after the lookup and the warning have used it.
    FactoryId = std::move(factoryId);
    Title = definition.LocaKey;

    if (zoneContext) OwnWorldId = Definitions::ZONE_WORLD_MAP.Get(zoneContext->ZoneId.Get(), std::string{});

    // Each product row keeps a pointer to this factory, so the rows depend on this object staying
    // where it is.
    for (const auto& [product, amount] : definition.Input)
        Inputs.Add(std::make_shared<FactoryProductContext>(product, amount, true, this));
    DisplayInputs = !Inputs.empty();
    for (const auto& [product, amount] : definition.Output)
        Outputs.Add(std::make_shared<FactoryProductContext>(product, amount, false, this));

    if (!Outputs.empty()) ManualIcon = Outputs[0]->Icon.Get();
    Progress = 0;
    ProductsEarned.Clear();
    if (const auto* offset = Definitions::PANELOFFSETS.Find(buildingId())) GrindButtonOffset = offset->ManualButtonOffset;
    // Read once per row; a changed setting reaches rows built later.
    manualTapMultiplier = GameConfig::RemoteNumber("ManualTapMultiplier", GameConfig::Range::NonNegative(), 1.0);
}

FactoryContext::~FactoryContext() {
    // The manual start's first tap must not reach a row that has gone.
    if (auto* engine = engine::Engine::Instance()) engine->StopAllRoutines(this);
}

// Cuts the row off from a zone that is going away. Later ticks see no zone and no local storage,
// and a first tap still waiting for its frame is dropped.
void FactoryContext::Detach() {
    zoneContext = nullptr;
    if (auto* engine = engine::Engine::Instance()) engine->StopAllRoutines(this);
}

qel::ZoneManager* FactoryContext::zoneManager() const {
    auto* game = parentContext ? parentContext->Game() : nullptr;
    return game ? game->ZoneManager() : nullptr;
}

qel::QelGameSave* FactoryContext::gameSave() const { return parentContext ? parentContext->Save() : nullptr; }

qel::Building* FactoryContext::savedBuilding() const { return parentContext ? parentContext->OwnBuilding() : nullptr; }

std::string FactoryContext::zoneId() const { return zoneContext ? zoneContext->ZoneId.Get() : std::string{}; }

std::string FactoryContext::buildingId() const { return parentContext ? parentContext->BuildingId.Get() : std::string{}; }

void FactoryContext::Update(float elapsed) {
    auto* zones = zoneManager();
    const auto* zone = zoneContext ? zoneContext->Zone() : nullptr;
    // Without a zone manager the factory counts as not working.
    NotWorking = !zones || std::find(zones->WorkingFactories.begin(), zones->WorkingFactories.end(), FactoryId) ==
                               zones->WorkingFactories.end();
    for (const auto& input : Inputs) {
        input->Update(elapsed);
        // The zone keeps one list of missing products, so every row that needs a listed product
        // shows the shortage.
        input->ShortageDisplayed =
            zone && std::find(zone->MissingProducts.begin(), zone->MissingProducts.end(), input->ProductId) !=
                        zone->MissingProducts.end();
    }
    for (const auto& output : Outputs) output->Update(elapsed);
    Unlocked = !(parentContext && parentContext->IsLocked.Get());

    auto* building = savedBuilding();
    // With no saved progress for this factory, the progress, the earned products and
    // CanStartManual all keep their last values.
    if (const double* left = building ? building->FactoryProgress.Find(FactoryId) : nullptr) {
        // The saved progress is the time left in the cycle: CycleTime at the start, 0 at the end.
        double progress = 0;
        if (NotWorking.Get()) progress = 1;
        else if (*left < 0 || !(definition.CycleTime > 0)) progress = 0;
        else progress = std::clamp(1 - *left / definition.CycleTime, 0.0, 1.0);
        Progress = progress;
        // Emptied on every tick, so ProductsEarned is filled only during the tick in which a cycle
        // wraps.
        ProductsEarned.Clear();
        // Progress falling back, say from 0.95 to 0.05, means a cycle has ended and the next one
        // has begun. lastProgress must be updated after this comparison.
        if (progress < lastProgress) fillProductsEarned();
        // Reads ProductsEarned, so it has to follow the fill above.
        if (IsManual.Get()) updateManualFeedback();
        lastProgress = progress;

        // Starts true, so a factory without inputs can always pass; with inputs, a missing storage
        // or product counts as not stored.
        bool inputsStored = true;
        const auto* storage = zoneContext ? &zoneContext->LocalStorage() : nullptr;
        for (const auto& [product, amount] : definition.Input) {
            const double* stored = storage ? storage->Find(product) : nullptr;
            if (!stored || *stored < amount) inputsStored = false;
        }
        // Only the two ends count as idle: 0 is not started, 1 is finished or not working. At 0.4
        // a tap speeds up the running cycle instead.
        CanStartManual = (progress <= 0 || progress == 1) && inputsStored;
    }
    // Everything below concerns levels and upgrades, which this row does not track for manual
    // factories.
    if (IsManual.Get()) return;

    Level = building ? building->FactoryLevels.Get(FactoryId, 0) : 0;
    IsUnlocked = Level.Get() > 0;
    if (zones) {
        // Tests for an entry in FactoryLevels, not for a level above 0 as IsUnlocked does.
        const bool unlocked = building && building->FactoryLevels.Contains(FactoryId);
        const auto [affordable, price] = zones->CanUpgradeFactory(OwnWorldId, zoneId(), buildingId(), FactoryId, unlocked);
        CanUpgrade = affordable;
        UpgradeCost = price;
    }
    // The first affordable upgrade ends the manual-tap lesson.
    if (parentContext && parentContext->TutorialStep() == StepOf(TutorialEnum::FTUE_TAP_MANUAL_FACTORY) &&
        CanUpgrade.Get())
        parentContext->NextTutorialStep();
}

void FactoryContext::fillProductsEarned() {
    if (!IsManual.Get()) {
        // Level is refreshed later in Update, so this is the value of the previous tick; at least
        // 1 is used. Level 3 with an output of 4 earns 12.
        const std::int64_t level = std::max(Level.Get(), 1);
        for (const auto& [product, amount] : definition.Output)
            ProductsEarned.Set(product, static_cast<double>(level * amount));
        return;
    }
    // A manual cycle earns the first output of the building's first regular factory.
    if (!parentContext || parentContext->Factories.empty()) return;
    const auto& first = parentContext->Factories[0];
    const auto& output = first->Definition().Output;
    if (output.empty()) return;
    const std::int64_t level = std::max(first->Level.Get(), 1);
    const auto& [product, amount] = output.ElementAt(0);
    // Rounded down, but never below 1 in the end: with level 1 and amount 5, a multiplier of 1.5
    // gives 7, and 0.1 gives 0 and so 1.
    const double earned = std::floor(manualTapMultiplier * static_cast<double>(level * amount));
    ProductsEarned.Set(product, std::max(earned, 1.0));
}

void FactoryContext::updateManualFeedback() {
    // Most ticks end here, so Feedback is reset on the tick after it was shown.
    if (ProductsEarned.empty()) {
        Feedback = nullptr;
        return;
    }
    std::vector<std::shared_ptr<ProductContext>> rows;
    bool transportMaxReached = false;
    auto* zones = zoneManager();
    const auto* zone = zoneContext ? zoneContext->Zone() : nullptr;
    // Prefers the id of the live zone and falls back to the context's id when there is no zone
    // object.
    const std::string ownZoneId = zone ? zone->ZoneId : zoneId();
    for (const auto& [product, amount] : ProductsEarned) {
        rows.push_back(std::make_shared<ProductContext>(product, amount));
        // One flag is handed to every call, so the check covers all the earned products together.
        BuildingContext::MaxContainsProduct(transportMaxReached, ownZoneId, product, zones);
    }
    // At the maximum the money pulse replaces the fly-in, and the collected rows are discarded.
    if (transportMaxReached) {
        MoneyFeedback.Pulse(true, false);
        return;
    }
    Feedback = std::make_shared<ProductCollectionContext>(std::move(rows), false);
}

void FactoryContext::Upgrade() {
    TriggerUpgradeAnim.Pulse(true, false);
    auto* building = savedBuilding();
    // Read before UpgradeFactory, so it describes the factory as it was before the purchase.
    const bool unlocked = building && building->FactoryLevels.Contains(FactoryId);
    if (auto* zones = zoneManager()) zones->UpgradeFactory(OwnWorldId, zoneId(), buildingId(), FactoryId, unlocked, false);

    auto* save = gameSave();
    // Tracked only while the tutorial is unfinished. Level is refreshed by Update, so a row
    // showing 4 reports upgrade 5.
    if (save && save->TutorialEnumStep != TutorialEnum::FTUE_FINISHED)
        pryl::Tracking::TrackEvent("Building" + buildingId() + "Slot" + std::to_string(factoryIndex) + "Upgrade" +
                                   std::to_string(Level.Get() + 1));
    if (parentContext && parentContext->TutorialStep() == StepOf(TutorialEnum::FTUE_FACTORY_UPGRADE)) {
        parentContext->NextTutorialStep();
        if (save) save->Currencies.GetOrInsert("Money") += 23;
    }
    auto* root = parentContext ? parentContext->Root() : nullptr;
    auto* active = root ? root->ActiveWorldScreen() : nullptr;
    if (active && active->IsEventWorld.Get()) {
        // No null check on parentContext is needed: active can be set only when the parent exists.
        auto* game = parentContext->Game();
        if (const auto* event = active->GetEventDefinition(); event && game) game->CheckForRewardUnlock(*event, FactoryId);
    }
}

// One button with two meanings: it starts an idle factory, or shortens the cycle when
// CanStartManual, as last set by Update, is false.
void FactoryContext::StartManual() {
    if (!CanStartManual.Get()) {
        TapManualFactorty();
        return;
    }
    auto* root = parentContext ? parentContext->Root() : nullptr;
    auto* active = root ? root->ActiveWorldScreen() : nullptr;
    // The start uses the world on screen when there is one, and the row's own world otherwise.
    const std::string worldId = active ? active->WorldId.Get() : OwnWorldId;
    auto* engine = engine::Engine::Instance();
    // Routines need the engine; without it the start and the first tap happen in the same call.
    if (!engine) {
        if (auto* zones = zoneManager()) zones->StartManualFactory(worldId, zoneId(), buildingId(), FactoryId);
        TapManualFactorty();
        return;
    }
    // Passing this as owner is what lets StopAllRoutines(this) find the routine.
    engine->StartRoutine(manualStart(worldId), this);
}

// worldId is taken by value because the coroutine outlives the caller's local string.
engine::Routine FactoryContext::manualStart(std::string worldId) {
    if (auto* zones = zoneManager()) zones->StartManualFactory(worldId, zoneId(), buildingId(), FactoryId);
    // The row may go away during this wait, and the code after it uses members, so the routine
    // must be stopped before the row is destroyed.
    co_await engine::NextFrame{};
    TapManualFactorty();
}

// Asks the zone manager to shorten the cycle and shows the seconds it reports. Without a manager
// the text shows zero seconds.
void FactoryContext::TapManualFactorty() {
    auto* zones = zoneManager();
    const double taken = zones ? zones->TapManualFactorty(OwnWorldId, zoneId(), buildingId(), FactoryId) : 0.0;
    const double shown = CeilHundredths(taken);
    const std::string seconds = engine::Localization::Instance().Translate("AbbreviationSeconds").value_or("s");
    std::string text(1, '-');
    // With 1.234 seconds taken and no translation for the unit, the text is "-1.24s".
    text.append(pryl::TextFormat::Format("{0:0.00}", {shown})).append(seconds);
    // A new object for every tap, so two equal texts are still two separate feedbacks.
    ManualFactoryFeedback = std::make_shared<pryl::TextFeedbackContext>(std::move(text));
}

}  // namespace qel::display
