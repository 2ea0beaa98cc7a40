#include "sdk/NullGamesServiceSdk.h"

namespace sdk {

void NullGamesServiceSdk::ReportProgress(const std::string&, double, ReportCallback done) {
    if (done) done(false);
}

void NullGamesServiceSdk::ReportScore(std::int64_t, const std::string&, ReportCallback done) {
    if (done) done(false);
}

}  // namespace sdk
