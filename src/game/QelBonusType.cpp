/*
 * Defines the single instance of each bonus kind together with its string value, and a list of
 * their addresses. QelBonusManager registers handlers under these objects and uses the string to
 * fetch a family's achievement records.
 */
#include "game/QelBonusType.h"

namespace qel {

const QelBonusType QelBonusType::MoneyGoalsAchievement{"MoneyGoalsAchievement"};
const QelBonusType QelBonusType::TransportCapacityAchievement{"TransportCapacityAchievement"};
const QelBonusType QelBonusType::ProductsAchievement{"ProductsAchievement"};
const QelBonusType QelBonusType::BuildingsAchievement{"BuildingsAchievement"};
const QelBonusType QelBonusType::TradingpostMultiplierAchievement{"TradingpostMultiplierAchievement"};
// The value differs from the member's name. The achievement records are looked up by the value, so
// changing it to match would find none under the present type.
const QelBonusType QelBonusType::TransportRouteCountAchievement{"TradeRouteCountAchievement"};
const QelBonusType QelBonusType::GuildMembersAchievement{"GuildMembersAchievement"};
const QelBonusType QelBonusType::TransactionBoost{"TransactionBoost"};
const QelBonusType QelBonusType::EventTransactionBoost{"EventTransactionBoost"};
const QelBonusType QelBonusType::TransportRouteAdBoost{"TransportRouteBoost"};
const QelBonusType QelBonusType::BuildingAdBoost{"BuildingBoost"};
const QelBonusType QelBonusType::GlobalSpeedBoost{"GlobalSpeedBoost"};
const QelBonusType QelBonusType::PremiumMultiplier{"PremiumMultiplier"};
const QelBonusType QelBonusType::Prestige{"Prestige"};

const std::vector<const QelBonusType*>& QelBonusType::All() {
    // Built on the first call and then reused. It holds addresses, not copies, so entries remain
    // the registered instances; a new kind must be added here by hand.
    static const std::vector<const QelBonusType*> all = {
        &MoneyGoalsAchievement,   &TransportCapacityAchievement,   &ProductsAchievement,
        &BuildingsAchievement,    &TradingpostMultiplierAchievement, &TransportRouteCountAchievement,
        &GuildMembersAchievement, &TransactionBoost,               &EventTransactionBoost,
        &TransportRouteAdBoost,   &BuildingAdBoost,                &GlobalSpeedBoost,
        &PremiumMultiplier,       &Prestige};
    return all;
}

}  // namespace qel
