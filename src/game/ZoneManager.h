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
// Purchases (ZoneManagerUpgrades.cpp): factory levels cost
// BasePrice x 1.07^level (divided by a running cost ability of the
// building's character), trading-post levels TradepostBasePrice x 1.42^level,
// both in the world's currency; equal money is enough. A free unlock (a
// quest's reward) never takes money. Manual factories run one cycle per
// start; each tap takes half of the time still to run.
//
// Main thread only. The save and the bonus manager must outlive the manager
// (the game model owns all three).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/Signal.h"

namespace qel {

class Building;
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
    // Fills the rate tables. The zones' links (design record, the first route
    // of the table that starts in the zone, the routes of the table that end
    // there and that the save world has) are SaveLinker's, run by
    // TransportManager::InitializeTransportRoutes just before: one relink
    // pass for the whole save.
    void Initialize();

    // One step of `elapsed` seconds: calculateProgress, updateZoneStates, and
    // after a vessel purchase every zone's transport plan. A step that is
    // negative or not finite does nothing; a step of 0 s is a zone step.
    void Update(float elapsed);
    // The step itself (detailed or rate model); always false. The overloads
    // with `boosts` use the step's boost state instead of reading it again.
    bool calculateProgress(float elapsed);
    bool calculateProgress(float elapsed, const SpeedBoosts& boosts);
    // What the rate model credits for `seconds` at `rate` a second; nullopt
    // when that is no finite number (nothing is credited then).
    static std::optional<double> RateCredit(double rate, double seconds);
    // The currency a step of the rate model credits the world for `seconds`
    // (an absence, a timewarp), from the save's last simulation: its rate,
    // all bonuses included, times the seconds. 0 without a rate.
    static double RateIncome(const QelGameSave& saveData, const std::string& worldId, const std::string& currency,
                             float seconds);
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
    // Seconds until the first cycle of a factory with a level completes, a
    // factory at cycle start counted as starting now; 0 when none has a level.
    double NextCycleEnd(const SpeedBoosts& boosts);
    // For a copy of the save that measures its production, where no level,
    // boost, link or multiplier changes: holds each building's speed and
    // factory records, each zone's sale multiplier, demand chain and rates
    // (Zone::Held), so that its steps look nothing up. The copy's screen
    // table ZoneTransportMaxReached is not kept meanwhile.
    void HoldRates(const SpeedBoosts& boosts);
    // After an event world left the save: forgets the rate tables of its zones.
    void RemoveWorldZones(const std::string& worldId);

    // ---- purchases, manual factories, taps ------------------------------------
    // `unlocked`: the factory already has a level; false prices level 0.
    // The price of the next level: 0 for a world the save lacks or a factory
    // without design record.
    double GetUpgradeCostFactory(const std::string& worldId, const std::string& zoneId, const std::string& buildingId,
                                 const std::string& factoryId, bool unlocked) const;
    // (affordable, price); never affordable for ids the save or the design lacks.
    std::pair<bool, double> CanUpgradeFactory(const std::string& worldId, const std::string& zoneId,
                                              const std::string& buildingId, const std::string& factoryId,
                                              bool unlocked) const;
    // Buys the next level, or with a factory at level 0 the first one: level
    // 1 with a full cycle to run and the event "<building>_<factory>". The
    // saved level decides which (a stale `unlocked` never resets a factory to
    // level 1). isFree takes no money; a free unlock of a factory that
    // already has a level leaves it as it is. Unaffordable: nothing happens.
    void UpgradeFactory(const std::string& worldId, const std::string& zoneId, const std::string& buildingId,
                        const std::string& factoryId, bool unlocked, bool isFree);
    // TradepostBasePrice x 1.42^TradepostLevel; 0 for ids the save or the design lacks.
    double GetUpgradeCostTradepost(const std::string& worldId, const std::string& zoneId) const;
    // (affordable, price); never affordable for a zone without trading post.
    std::pair<bool, double> CanUpgradeTradePost(const std::string& worldId, const std::string& zoneId) const;
    // Buys a level when affordable; then, bought or not, a trading post at
    // level 2 sends "<zone>_TradePost".
    void UpgradeTradepost(const std::string& worldId, const std::string& zoneId);
    // Starts one cycle of a stopped manual factory: level 1, a full cycle to
    // run. A factory with inputs pays one batch here, and only here: short of
    // them it is not started (the panel offers the start only when they are
    // stored). A running or automatic factory is left alone.
    void StartManualFactory(const std::string& worldId, const std::string& zoneId, const std::string& buildingId,
                            const std::string& factoryId);
    // Takes half of the time still to run off a running factory's cycle and
    // answers the seconds taken (0 for a stopped factory, or one waiting for
    // its inputs at cycle start). The production step completes the cycle.
    double TapManualFactorty(const std::string& worldId, const std::string& zoneId, const std::string& buildingId,
                             const std::string& factoryId);
    // Takes one batch (level x input) from the zone storage; true on a
    // shortage, or when encounteredShortage is passed, and then nothing is
    // taken and the factory leaves WorkingFactories; otherwise it joins them.
    bool prodctUsage(const std::string& factoryId, const FactoryDefinition& factoryDefinition, std::int32_t level,
                     Zone& zone, bool encounteredShortage);
    // Taps on manual factories since the game model was built.
    std::int32_t SessionTaps() const { return sessionTaps; }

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
    // The world's global speed factor in global mode, else 1.
    double globalFactor(const std::string& worldId, const SpeedBoosts& boosts);
    // The progress a building's factories make in `elapsed` seconds.
    double buildingSpeed(double global, const std::string& buildingId, const Building& building,
                         const SpeedBoosts& boosts, float elapsed);
    void renewTransportPlans(const SpeedBoosts& boosts);
    // A missing design record or a bad number is logged once per manager, not every step.
    void reportMissing(std::string_view kind, const std::string& id);
    void reportOnce(const std::string& key, const std::string& text);
    // Save objects by id; null when the save lacks one.
    World* findWorld(const std::string& worldId) const;
    Zone* findZone(const std::string& worldId, const std::string& zoneId) const;
    Building* findBuilding(const std::string& worldId, const std::string& zoneId, const std::string& buildingId) const;

    // Sells what a held zone may sell (the held form of GetSellableProducts).
    void sellHeld(const std::string& currency, Zone& zone, const SpeedBoosts& boosts);

    QelGameSave& saveData;
    TransportManager* transportManager = nullptr;

    QelBonusManager& bonusManager;
    std::int32_t sessionTaps = 0;
    engine::OrderedMap<std::string, bool> reported;
};

}  // namespace qel
