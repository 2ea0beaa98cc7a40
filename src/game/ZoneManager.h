#pragma once
// The factory economy of every zone of every world in the save. Each step
// advances the factory cycles, takes inputs from and puts outputs into the
// zone storage, counts produced goods for the quests, sells what is not kept
// back for the zone chain's own demand or for transport, and refreshes the
// per-zone rate tables that routes and screens read.
//
// Two models of time:
//   detailed, for steps of at most MIN_OFFLINE_TIME (150 s): every factory
//     cycle runs, at most one completed cycle per factory per step;
//   rates, for longer steps: money and produced-goods counters are credited
//     from the per-second rates of the save's last simulation; the zones then
//     step with 0 s (factories at cycle start take their inputs, zones with a
//     trading post sell their storage).
//
// Storage never falls below 0 here: inputs that would overdraw it are given
// back at once, and no more than is stored is ever sold.
//
// Main thread only. The save and the bonus manager must outlive the manager
// (the game model owns all three). The factory and trading-post purchases,
// manual factories and taps extend this class.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/Signal.h"

namespace qel {

class QelBonusManager;
class QelGameSave;
class TransportManager;
class World;
class Zone;
struct FactoryDefinition;
struct SpeedBoosts;

class ZoneManager {
public:
    using Amounts = engine::OrderedMap<std::string, double>;

    ZoneManager(QelGameSave& saveData, QelBonusManager& bonusManager);
    ZoneManager(const ZoneManager&) = delete;
    ZoneManager& operator=(const ZoneManager&) = delete;

    void SetTransportManager(TransportManager* transportManager);
    // Fills the rate tables. The zones' route links come from
    // TransportManager::InitializeTransportRoutes, which runs first.
    void Initialize();

    // One step of `elapsed` seconds: calculateProgress, updateZoneStates, and
    // after a vessel purchase every zone's transport plan. A step that is
    // negative or not finite does nothing; a step of 0 s is a zone step.
    void Update(float elapsed);
    // The step itself (detailed or rate model); always false. The overloads
    // with `boosts` use the step's boost state instead of reading it again.
    bool calculateProgress(float elapsed);
    bool calculateProgress(float elapsed, const SpeedBoosts& boosts);
    // The factory step of one zone of world `worldId`; sets anyCycleFinished
    // when a cycle of the zone completes.
    void calculateZoneProgress(float elapsed, const std::string& worldId, World& world, Zone& zone,
                               bool& anyCycleFinished, const SpeedBoosts& boosts);
    // Refreshes the per-second input and output tables of the unlocked zones.
    void updateZoneStates();
    void updateZoneStates(const SpeedBoosts& boosts);
    // Sells the zone's sellable goods, in storage order, for the world's
    // currency.
    void sellProducts(const std::string& worldId, const std::string& zoneId);
    void sellProducts(const std::string& worldId, Zone& zone, const SpeedBoosts& boosts);
    // The storage minus 20 s of the input demand of the zone and of every zone
    // down its outgoing-route chain, minus what its outgoing route would load;
    // never below 0 per product.
    Amounts GetSellableProducts(Zone& zone);
    Amounts GetSellableProducts(Zone& zone, const SpeedBoosts& boosts);
    // The zone's stored products by sell price, highest first; equal prices
    // keep storage order.
    std::vector<std::string> GetZoneSortedProducts(const Zone& zone) const;
    // The storage screen's priority switch (0 or 1): renews the zone's
    // transport plan and asks for new rates.
    void SetProductPriority(Zone& zone, const std::string& product, std::int32_t priority);
    // After an event world left the save: forgets the rate tables of its zones.
    void RemoveWorldZones(const std::string& worldId);

    // Factory ids (not qualified by building) whose inputs were there at their last cycle start.
    std::vector<std::string> WorkingFactories;
    // Zone id -> product id -> per second, of the unlocked zones.
    engine::OrderedMap<std::string, Amounts> ZoneProductInputPerSecond;
    engine::OrderedMap<std::string, Amounts> ZoneProductOutputPerSecond;
    // Zone id -> product id -> the storage holds at least what the outgoing route would load.
    engine::OrderedMap<std::string, engine::OrderedMap<std::string, bool>> ZoneTransportMaxReached;
    // Factory id -> cycles completed since the game model was built.
    engine::OrderedMap<std::string, std::int32_t> FactoryCycles;
    // Factory id -> taps on manual factories since the game model was built.
    engine::OrderedMap<std::string, std::int32_t> FactoryTaps;
    // Set by a vessel purchase: the next Update renews every zone's transport plan.
    bool TriggerUpdateMaxTransport = false;

    // Raised when a change here altered the rates (a product priority); the
    // game model runs its rate simulation on it.
    engine::Signal<> SimulateRequested;

private:
    // At a cycle start: takes one batch of inputs, or gives back what it took
    // and answers the first missing product.
    const std::string* takeInputs(const FactoryDefinition& def, std::int64_t level, Zone& zone);
    void markWorking(const std::string& factoryId, bool working);
    void renewTransportPlans(const SpeedBoosts& boosts);
    // A missing design record or a bad number is logged once per manager, not every step.
    void reportMissing(std::string_view kind, const std::string& id);
    void reportOnce(const std::string& key, const std::string& text);

    QelGameSave& saveData;
    TransportManager* transportManager = nullptr;
    QelBonusManager& bonusManager;
    std::int32_t sessionTaps = 0;
    engine::OrderedMap<std::string, bool> reported;
};

}  // namespace qel
