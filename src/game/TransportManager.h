#pragma once
// The transport routes of one game model: links them to their zones at the
// start and when an event world comes or goes, keeps the set of running
// routes, advances them every step, sells vessel levels, and keeps per zone
// what its outgoing route would load (the zone manager keeps that back from
// selling).
//
// A route runs from its first bought vessel level for the rest of the game
// model's life, unless its world leaves the save: routes of a removed world
// leave the running set (RemoveWorldRoutes, and at the latest the next step),
// so no step ever touches a route whose zones are gone.
//
// Main thread only. The save and the bonus manager must outlive the manager
// (the game model owns all three).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/Signal.h"
#include "game/RelinkReport.h"

namespace qel {

class QelBonusManager;
class QelGameSave;
class TransportRoute;
class Zone;
class ZoneManager;
struct SpeedBoosts;

class TransportManager {
public:
    using Amounts = engine::OrderedMap<std::string, double>;

    TransportManager(QelGameSave& saveData, QelBonusManager& bonusManager);
    TransportManager(const TransportManager&) = delete;
    TransportManager& operator=(const TransportManager&) = delete;

    void SetZoneManager(ZoneManager* zoneManager);

    // Links the whole save (SaveLinker) and makes every route's load plan for
    // its start zone. Answers what the relink could not resolve: the start
    // must not go on with problems. Runs before ZoneManager::Initialize.
    RelinkReport InitializeTransportRoutes();
    // After an event world was added to the save: links it and makes its
    // routes' plans; the zone manager's rate tables take in its zones. Its
    // routes run from their first bought vessel level.
    RelinkReport AddWorldRoutes(const std::string& worldId);
    // After an event world was removed from the save: its routes leave the
    // running set, the plans of its zones and the zone manager's tables of
    // them are dropped, and the save is linked again so that nothing points
    // into the removed world.
    RelinkReport RemoveWorldRoutes(const std::string& worldId);

    // updateUnlockStates, then updateTransports.
    void Update(float elapsed);
    // Appends every route with a bought vessel level that is not running yet.
    void updateUnlockStates();
    // Advances every running route by the step, scaled by the boost of the
    // selected mode and its character. A step that is negative or not finite
    // does nothing; 0 s may load a waiting route.
    void updateTransports(float elapsed);
    void updateTransports(float elapsed, const SpeedBoosts& boosts);
    // For a copy of the save that measures its production, where no boost,
    // character or world changes: holds each running route's speed factors
    // and world, so that its steps look nothing up.
    void HoldRates(const SpeedBoosts& boosts);

    // The zone's net output per second (output minus input, products whose
    // difference is below 0 left out) and the route's plan for it with the
    // zone's storage; nothing when either is missing.
    void UpdateZoneTransportedProducts(Zone* zone, TransportRoute* route);
    void UpdateZoneTransportedProducts(Zone* zone, TransportRoute* route, const SpeedBoosts& boosts);

    struct TripEvents {
        // Seconds until the first running trip unloads or returns; 0 when none runs.
        double Next = 0;
        // Some route waits at its start zone: it tries to load at every step.
        bool AnyWaiting = false;
    };
    TripEvents NextTripEvent(const SpeedBoosts& boosts);

    // Buys a vessel level in the world's currency when affordable, then asks
    // for new rates and lets the zone manager's next step renew every plan.
    void UpgradeTransport(const std::string& worldId, TransportRoute& route, const std::string& vesselId,
                          bool unlocked);

    // Running routes, in the order they started. Shared so that a route is
    // never freed while listed here.
    std::vector<std::shared_ptr<TransportRoute>> RunningTransports;
    // Zone id -> product id -> amount per trip of the zone's outgoing route.
    engine::OrderedMap<std::string, Amounts> ZoneTransportedProducts;
    // Zone id -> product id -> net output per second of the zone's factories.
    engine::OrderedMap<std::string, Amounts> ZoneProducedProducts;

    // Raised when a purchase changed the rates; the game model runs its
    // rate simulation on it.
    engine::Signal<> SimulateRequested;

private:
    // The id of the save world that holds this very route, or null.
    const std::string* owningWorld(const TransportRoute& route) const;
    void makeWorldPlans(const std::string& worldId, const SpeedBoosts& boosts);
    // A step of `elapsed` seconds on the route's own clock: its boost of the
    // selected mode and its character, in single precision.
    float routeStep(const TransportRoute& route, const std::string& worldId, const SpeedBoosts& boosts,
                    float elapsed);
    // Drops running routes that no world of the save holds any more.
    void dropOrphanedRoutes();

    struct HeldRoute {
        const std::string* WorldId = nullptr;
        float Mode = 1;
        float Character = 1;
    };
    const HeldRoute* heldRoute(const TransportRoute& route) const;

    QelGameSave& saveData;
    ZoneManager* zoneManager = nullptr;
    std::unordered_map<const TransportRoute*, HeldRoute> held;
    QelBonusManager& bonusManager;
};

}  // namespace qel
