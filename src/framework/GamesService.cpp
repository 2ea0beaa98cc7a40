/*
 * Keeps the current games service in one function-local slot, created on first use, that Sdk reads
 * and SetSdk replaces; the reset registered at the end goes through SetSdk too.
 */
#include "framework/GamesService.h"

#include "engine/ResetRegistry.h"
#include "sdk/NullGamesServiceSdk.h"

namespace pryl {

namespace {

std::shared_ptr<sdk::GamesServiceSdk>& slot() {
    static std::shared_ptr<sdk::GamesServiceSdk> current = std::make_shared<sdk::NullGamesServiceSdk>();
    return current;
}

}  // namespace

sdk::GamesServiceSdk& GamesService::Sdk() { return *slot(); }

void GamesService::SetSdk(std::shared_ptr<sdk::GamesServiceSdk> impl) {
    // The slot is never left null, which Sdk relies on when it dereferences it.
    slot() = impl ? std::move(impl) : std::make_shared<sdk::NullGamesServiceSdk>();
}

}  // namespace pryl

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredGamesServiceReset = engine::ResetRegistry::Add("GamesService", [] { pryl::GamesService::SetSdk(nullptr); });
}  // namespace
