#pragma once
// One sign-in provider of the platform manager's registry (the network's own
// account, e-mail, the games service, the social network). Each keeps its
// sign-in state in stored settings; getPlayerPrefValues hands those entries
// over so that a switch of the game's user can write them back after the
// settings were wiped.
#include <functional>
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "engine/Signal.h"

namespace pryl {

class SocialAuthProvider {
public:
    using AuthenticationFinished = engine::Signal<bool /*success*/>;

    virtual ~SocialAuthProvider() = default;

    // Raised once per sign-in attempt, re-login or start-up check.
    AuthenticationFinished OnAuthenticationFinished;

    // Display name of the signed-in account, or none.
    virtual std::optional<std::string> Username() const { return std::nullopt; }
    virtual bool IsSignedIn() const = 0;
    // A sign-in runs; the start-up waits while any provider says so.
    virtual bool SyncInProgress() const { return false; }
    virtual std::optional<std::string> AchievementIcon() const { return std::nullopt; }
    virtual std::optional<std::string> LeaderboardIcon() const { return std::nullopt; }
    virtual std::optional<std::string> SignInIcon() const { return std::nullopt; }
    virtual void ReAddLogin() {}
    virtual void SignIn() {}
    virtual void SignOut() {}
    virtual void OnAchievement() {}
    virtual void OnLeaderboards() {}
    // The provider's own stored-settings entries that exist, by key.
    virtual engine::OrderedMap<std::string, std::string> getPlayerPrefValues() const { return {}; }
};

}  // namespace pryl
