/*
 * Looks up a route in the design tables and in the save once, at construction, and from then on
 * turns the saved route into the popup's figures on each tick. The boost runs through the save: a
 * successful video writes the route's timer there, and Update reads it back to set IsAdRunning and
 * scale the transported amount. Update works in a fixed order, because the carried share needs
 * both the transported and the produced figure of the same tick. Without the design record, the
 * saved route or the save, only the vessels are ticked.
 */
#include "game/screens/TransportRouteContext.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "framework/LocaHelper.h"
#include "game/Definitions.h"
#include "game/GameConfig.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/TransportRoute.h"
#include "game/Zone.h"
#include "game/screens/BuildingContext.h"
#include "game/screens/TurnOffAdsContext.h"
#include "game/screens/TutorialContext.h"
#include "game/screens/WorldContext.h"
#include "game/screens/WorldMapRoot.h"
#include "game/screens/ZoneContext.h"
#include "platform/VideoLoadingAnimationHelper.h"

namespace qel::display {

namespace {

// Null when the zone leads to no game, so callers check the result before use.
QelGameSave* saveOf(const ZoneContext* zone) {
    auto* game = GameOf(zone);
    return game ? game->SaveData().get() : nullptr;
}

}  // namespace

TransportRouteContext::TransportRouteContext(std::string routeIdIn, ZoneContext* parentContext, std::string worldIdIn)
    : zoneContext(parentContext), routeId(std::move(routeIdIn)), worldId(std::move(worldIdIn)) {
    RouteId = routeId;
    if (const auto* routes = Definitions::TRANSPORTROUTES.Find(worldId))
        if (const auto* found = routes->Find(routeId)) def = *found;
    if (!def) engine::Log::Warning("Transport route " + routeId + " of " + worldId + " is not in the design");

    const auto* zones = Definitions::ZONES.Find(worldId);
    // Without a design record both zones stay null, and the names and icons keep their empty
    // defaults.
    const ZoneDefinition* start = def && zones ? zones->Find(def->StartZone) : nullptr;
    const ZoneDefinition* end = def && zones ? zones->Find(def->EndZone) : nullptr;
    if (start) {
        StartZone = start->LocaKey;
        StartZoneIcon = start->Icon;
    }
    if (end) {
        EndZone = end->LocaKey;
        EndZoneIcon = end->Icon;
    }
    // Two towns of the same name (one per region) are told apart by their regions.
    if (start && end && pryl::LocaHelper::TranslateOrKey(StartZone.Get()) == pryl::LocaHelper::TranslateOrKey(EndZone.Get())) {
        // The test above compares the translated texts, so two different keys that read alike
        // count too. A side whose region is not found keeps its zone name.
        if (const auto* regions = Definitions::REGIONS.Find(worldId)) {
            if (const auto* region = regions->Find(start->Region)) StartZone = region->LocaKey;
            if (const auto* region = regions->Find(end->Region)) EndZone = region->LocaKey;
        }
    }

    if (auto* save = saveOf(zoneContext); save && def) {
        if (const auto* world = save->Worlds.Find(worldId); world && *world) {
            if (const auto* zone = (*world)->Zones.Find(def->EndZone)) endZone = *zone;
            if (const auto* zone = (*world)->Zones.Find(def->StartZone)) startZone = *zone;
            if (const auto* route = (*world)->TransportRoutes.Find(routeId)) SaveRoute = *route;
        }
        if (!SaveRoute || !endZone)
            engine::Log::Warning("Transport route " + routeId + " or its zones are not in the save of " + worldId);
    }

    // Must follow the save lookup, because each vessel row is given SaveRoute. The index is the
    // vessel's place in the design's list.
    if (def)
        for (size_t i = 0; i < def->Vessels.size(); ++i)
            Vessels.Add(std::make_shared<TransportVesselContext>(SaveRoute, def->Vessels[i], static_cast<int>(i),
                                                                 zoneContext));

    auto* root = RootOf(zoneContext);
    videoOffer = std::make_unique<RewardedVideoOffer>(*this, root, TurnOffAds);

    boostTime = static_cast<float>(GameConfig::RemoteNumber("CycleBoostTime", GameConfig::Range::Positive(), 1800.0));
    MaxBoostTime = pryl::LocaHelper::AsTimeString(boostTime, true, false, false);
    BoostStrength = GameConfig::CycleBoostStrength();

    if (auto* world = zoneContext ? zoneContext->GetWorld() : nullptr) GlobalSpeedBoost = world->GlobalSpeedBoost.Get();
    if (root) TurnOffAds = root->RemoveAds();
}

TransportRouteContext::~TransportRouteContext() = default;

// Without a zone, world or tutorial model the tutorial counts as finished: nothing is highlighted
// and the boost is offered.
int TransportRouteContext::tutorialStep() const {
    auto* world = zoneContext ? zoneContext->GetWorld() : nullptr;
    auto* tutorial = world ? world->Root().TutorialScreen() : nullptr;
    return tutorial ? static_cast<int>(tutorial->TutorialStep) : TutorialContext::FinishedStep;
}

void TransportRouteContext::Update(float elapsed) {
    for (const auto& vessel : Vessels) vessel->Update(elapsed);
    auto* save = saveOf(zoneContext);
    if (!def || !SaveRoute || !save) return;

    HasCharacterAssigned = SaveRoute->AssignedCharacter != nullptr;
    // The lookup adds an entry for a route that has none yet, so even a route never boosted gets a
    // timer in the save.
    const double t = save->Bonus.TransportRouteBoostTimer.GetOrInsert(routeId);
    IsAdRunning = t > 0;
    BoostTimeLeft = pryl::LocaHelper::AsTimeString(static_cast<float>(t), true, false, false);
    // Divided by the strength whether or not a boost is running: 60 s at strength 2 gives 30 s.
    // The figures below use the undivided design time instead.
    CycleTime = def->CycleTime / BoostStrength.Get();
    IsUnlocked = endZone && endZone->Unlocked;
    Capacity = SaveRoute->Capacity;

    // A design trip time of 0 would make every figure infinite; the route then shows none.
    const bool timed = def->CycleTime > 0;
    const double b = IsAdRunning.Get() ? BoostStrength.Get() : 1.0;
    // A capacity of 50 with a trip time of 20 s gives 150 per minute, or 300 while a boost of
    // strength 2 runs.
    TransportedPerMinute = timed ? b * (Capacity.Get() / def->CycleTime * 60.0) : 0.0;
    updateProduction();
    const double moved = TransportedPerMinute.Get();
    // Moving 150 of 200 produced gives 0.75. Nothing moved gives 0 at once, which avoids 0/0 when
    // nothing is produced either; with goods moved but no production the quotient is infinite and
    // is capped to 1.
    TransportedPercent = moved == 0 ? 0.0 : std::min(moved / ProducedPerMinute.Get(), 1.0);
    Progress = timed ? SaveRoute->Progress / def->CycleTime : 0.0;

    const int step = tutorialStep();
    HighlightUpgrade = step == static_cast<int>(TutorialEnum::FTUE_UPGRADE_TRANSPORT);
    HighlightStats = step == static_cast<int>(TutorialEnum::FTUE_TRANSPORT_EXPLAINATION);
    AdUnlocked = step > static_cast<int>(TutorialEnum::FTUE_TRANSPORT_EXPLAINATION);

    videoOffer->Update(elapsed);
}

// Sums the outputs of the unlocked factories in the zone's buildings, so the panels must have been
// ticked before this for their amounts to be current.
void TransportRouteContext::updateProduction() {
    double sum = 0;
    bool anyAd = false;
    if (zoneContext) {
        for (const auto& building : zoneContext->Buildings) {
            if (!building) continue;
            // Set by a boosted building even if all its factories are locked and add nothing to
            // the sum.
            anyAd = anyAd || building->IsAdRunning.Get();
            // The boost applies per building, so one boosted building does not raise the output of
            // its neighbours.
            const double f = building->IsAdRunning.Get() ? building->BoostStrength.Get() : 1.0;
            for (const auto& factory : building->Factories) {
                if (!factory || !factory->IsUnlocked.Get()) continue;
                for (const auto& output : factory->Outputs) sum += f * output->Amount.Get();
            }
        }
    }
    IsBuildingAdRunning = anyAd;
    // Outputs that sum to 8 give 8 * 0.25 * 60 = 120 per minute.
    ProducedPerMinute = sum * ProductionFactor * 60.0;
}

void TransportRouteContext::OnVideo() { videoOffer->Play(); }

// An unsuccessful video leaves a boost that is already running untouched.
void TransportRouteContext::OnAfterVideo(bool success) {
    if (!success) return;
    auto* game = GameOf(zoneContext);
    auto* save = game ? game->SaveData().get() : nullptr;
    if (!save) return;
    // Set, not added: a new video restarts the boost at its full length.
    save->Bonus.TransportRouteBoostTimer.GetOrInsert(routeId) = boostTime;
    // Runs after the timer is written, so the simulation starts with the new boost in the save.
    // IsAdRunning and the time left follow on the next Update.
    game->Simulate();
}

}  // namespace qel::display
