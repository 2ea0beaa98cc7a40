/*
 * Refuses every request inside the call itself, so the callback has run by the time the request
 * returns; an empty callback is skipped.
 */
#include "sdk/NullGamesServiceSdk.h"

namespace sdk {

void NullGamesServiceSdk::ReportProgress(const std::string&, double, ReportCallback done) {
    if (done) done(false);
}

void NullGamesServiceSdk::ReportScore(std::int64_t, const std::string&, ReportCallback done) {
    if (done) done(false);
}

void NullGamesServiceSdk::Authenticate(bool, AuthenticateCallback done) {
    if (done) done(false, "no games service on this device");
}

void NullGamesServiceSdk::RequestServerSideAccess(bool, ServerAuthCodeCallback done) {
    if (done) done(std::string());
}

}  // namespace sdk
