/*
 * Computes a zone's production rates and the sales multiplier of its trading post. Rates come from
 * factory levels, cycle times and each building's speed factor, unless Held is set: then the
 * stored rates are returned and the boosts passed in play no part. The multiplier joins the zone's
 * own post with the posts of the towns listed before it, and asking for it can also raise the
 * maximum kept in the save.
 */
#include "game/Zone.h"

#include <algorithm>
#include <utility>

#include "framework/BonusManager.h"
#include "game/Building.h"
#include "game/Definitions.h"
#include "game/QelBonusType.h"
#include "game/QelGameSave.h"
#include "game/SpeedBoosts.h"
#include "game/ZoneDefinition.h"

namespace qel {

namespace {

double buildingBoost(const std::string& buildingId, const Building& building, const SpeedBoosts& boosts) {
    return boosts.BuildingAdBoost(buildingId) *
           SpeedBoosts::CharacterFactor(building.AssignedCharacter, BoostType::CYCLE_SPEED);
}

}  // namespace

void Zone::Initialize(const ZoneDefinition* zoneDefinition, TransportRoute* outgoing,
                      std::vector<TransportRoute*> incoming) {
    definition = zoneDefinition;
    TransportRouteOutgoing = outgoing;
    TransportRoutesIngoing = std::move(incoming);
    if (definition) IsEventZone = definition->IsEventZone;
}

// The caller must keep scratch alive as long as the result is used; with held rates scratch stays
// untouched and the reference points into Held.
const engine::OrderedMap<std::string, double>& Zone::ZoneIO(bool isInput, const SpeedBoosts& boosts,
                                                            engine::OrderedMap<std::string, double>& scratch) const {
    if (Held) return isInput ? Held->Input : Held->Output;
    scratch = GetZoneIONormalized(isInput, boosts);
    return scratch;
}

engine::OrderedMap<std::string, double> Zone::GetZoneIONormalized(bool isInput, const SpeedBoosts& boosts) const {
    if (Held) return isInput ? Held->Input : Held->Output;
    engine::OrderedMap<std::string, double> rates;
    for (const auto& [buildingId, building] : Buildings) {
        double b = buildingBoost(buildingId, *building, boosts);
        for (const auto& [factoryId, level] : building->FactoryLevels) {
            const FactoryDefinition* def = Definitions::FACTORIES.Find(factoryId);
            // A manual factory runs one cycle per start, so it has no steady rate.
            if (!def || def->IsManual) continue;
            for (const auto& [product, n] : isInput ? def->Input : def->Output) {
                // With boost 2, 3 pieces per cycle, level 4 and a 12 s cycle this is 2 * 3 * 4 /
                // 12 = 2 per second. Factories sharing a product add up.
                double rate = b * n * std::max(level, 0) / def->CycleTime;
                if (double* entry = rates.Find(product)) *entry += rate;
                else rates.Set(product, rate);
            }
        }
    }
    return rates;
}

double Zone::getBuildingBoost(std::string_view buildingId, const SpeedBoosts& boosts) const {
    const auto* building = Buildings.Find(buildingId);
    if (!building) return boosts.BuildingAdBoost(buildingId);
    return buildingBoost(std::string(buildingId), **building, boosts);
}

double Zone::GetTradepostOwnMultiplier() const {
    return TradepostLevel > 0 ? TradepostLevel * Definitions::TRADEPOST_MULT : 0;
}

double Zone::GetTradepostAccumulatedMultiplier(std::string_view worldId, const QelGameSave& save) const {
    if (TradepostLevel <= 0) return 0;
    const auto* world = save.Worlds.Find(worldId);
    double levels = 0;
    for (const auto& townId : Definitions::SORTEDTOWNS) {
        // Reaching the zone itself ends the sum, so its own level is not in it. Towns before it at
        // levels 3 and 2 give 0.2 * 5 = 1; with an own level of 4 the full multiplier is 0.8 + 1 +
        // 1 = 2.8.
        if (townId == ZoneId) return Definitions::TRADEPOST_MULT * levels;
        if (world)
            if (const auto* town = (*world)->Zones.Find(townId)) levels += (*town)->TradepostLevel;
    }
    // Not a listed town: none before it.
    return 0;
}

double Zone::GetTradepostMultiplier(std::string_view worldId, QelGameSave& save,
                                    pryl::BonusManager* bonusManager) const {
    double multiplier = GetTradepostOwnMultiplier() + GetTradepostAccumulatedMultiplier(worldId, save) + 1;
    // Raised before the achievement is told, so a handler reading the save finds the new maximum.
    if (multiplier > save.MaxTradepostMultiplier) save.MaxTradepostMultiplier = multiplier;
    if (bonusManager && bonusManager->FindHandler(QelBonusType::TradingpostMultiplierAchievement))
        bonusManager->UpdateBonus(QelBonusType::TradingpostMultiplierAchievement, "");
    return multiplier;
}

}  // namespace qel
