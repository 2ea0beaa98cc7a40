/*
 * Default answers that ignore the moment asked about and forward to the subclass's current values;
 * a handler whose bonus varies over time overrides them.
 */
#include "framework/BonusHandler.h"

namespace pryl {

double BonusHandler::GetTimeRemaining(const std::string& subtypeName, double) {
    return GetRemainingBonusTime(subtypeName);
}

double BonusHandler::GetTimeRemaining(double) { return GetRemainingBonusTime(subtype); }

double BonusHandler::GetMultiplierForTime(const std::string& subtypeName, double) {
    return GetMultiplierBySubtype(subtypeName);
}

bool BonusHandler::HandlerSupportsResource(const std::string&) { return true; }

}  // namespace pryl
