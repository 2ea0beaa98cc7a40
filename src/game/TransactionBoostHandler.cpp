/*
 * Answers time and factor queries for one currency from the amount of its boost item and that
 * item's transaction definition. GetMultiplierBySubtype leads to GetMultiplierByResource, which
 * stops at 1 for another currency, an item that is not held or an unusable property.
 */
#include "game/TransactionBoostHandler.h"

#include <charconv>

#include "framework/TransactionEngine.h"

namespace qel {

TransactionBoostHandler::TransactionBoostHandler(const QelBonusType& bonusType, std::string currency)
    : boostName(currency + "BoostEffect") {
    type = &bonusType;
    subtype = currency;
    // Moved last, since the item name and the subtype are built from it first.
    EffectType = std::move(currency);
}

double TransactionBoostHandler::GetRemainingBonusTime(const std::string& currency) {
    std::int32_t amount = 0;
    if (currency != subtype || !tryAmount(boostName, amount)) return 0;
    return amount;
}

double TransactionBoostHandler::GetMultiplierByResource(const std::string& resource) {
    std::int32_t amount = 0;
    if (resource != subtype || !tryAmount(boostName, amount) || amount <= 0) return 1;
    auto definition = items()->GetTransactionDefinition(boostName);
    const std::string* effect = definition ? definition->Property("Effect") : nullptr;
    if (!effect) {
        warnOnce("Boost " + boostName + " has no property Effect; it counts as 1");
        return 1;
    }
    int factor = 0;
    const char* end = effect->data() + effect->size();
    auto [next, error] = std::from_chars(effect->data(), end, factor);
    // The whole text must be a number: "2x" parses as 2 but stops before the end, so it counts as
    // 1, as does a value too large for int.
    if (error != std::errc{} || next != end) {
        warnOnce("Boost " + boostName + " has an Effect that is not an integer: \"" + *effect + "\"; it counts as 1");
        return 1;
    }
    if (factor <= 0) {
        warnOnce("Boost " + boostName + " has an Effect below 1: " + *effect + "; it counts as 1");
        return 1;
    }
    return factor;
}

double TransactionBoostHandler::GetMultiplierBySubtype(const std::string& currency) {
    return currency == subtype ? GetMultiplierByResource(currency) : 1.0;
}

}  // namespace qel
