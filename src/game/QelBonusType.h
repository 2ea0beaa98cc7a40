#pragma once
// The game's bonus kinds, one static instance each: handlers are registered
// and found by these very instances. The values also name the achievement
// records of a kind (the Type column of the achievement table).
#include <vector>

#include "framework/BonusType.h"

namespace qel {

class QelBonusType : public pryl::BonusType {
public:
    using pryl::BonusType::BonusType;

    static const QelBonusType MoneyGoalsAchievement;
    static const QelBonusType TransportCapacityAchievement;
    static const QelBonusType ProductsAchievement;
    static const QelBonusType BuildingsAchievement;
    static const QelBonusType TradingpostMultiplierAchievement;
    static const QelBonusType TransportRouteCountAchievement;  // "TradeRouteCountAchievement"
    static const QelBonusType GuildMembersAchievement;
    static const QelBonusType TransactionBoost;
    static const QelBonusType EventTransactionBoost;
    static const QelBonusType TransportRouteAdBoost;  // "TransportRouteBoost"
    static const QelBonusType BuildingAdBoost;        // "BuildingBoost"
    static const QelBonusType GlobalSpeedBoost;
    static const QelBonusType PremiumMultiplier;
    static const QelBonusType Prestige;

    // Every kind, in declaration order.
    static const std::vector<const QelBonusType*>& All();
};

}  // namespace qel
