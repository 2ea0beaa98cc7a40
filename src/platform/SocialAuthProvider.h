#pragma once
// One sign-in provider of the platform manager's registry (the network's own
// account, e-mail, the games service, the social network). Each keeps its
// sign-in state in stored settings; getPlayerPrefValues hands those entries
// over so that a switch of the game's user can write them back after the
// settings were wiped.
//
// Reports: a provider raises OnAuthenticationFinished once per sign-in
// attempt (SignIn), re-login (ReAddLogin) and start-up check (StartUpCheck),
// on the main thread. The platform manager starts the network login when
// every registered provider has reported, so a provider that does not report
// holds the login of that round back.
#include <functional>
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "engine/Signal.h"
#include "framework/kaz/AuthenticationLoginMethod.h"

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
    // The provider's check when the scene starts (after the platform manager
    // subscribed to its reports); reports when done.
    virtual void StartUpCheck() {}
    // Refreshes the stored sign-in without the player, then reports.
    virtual void ReAddLogin() {}
    // Once per frame from the platform manager, with the real time since
    // start-up (waits and time-outs of a provider run on it).
    virtual void Tick(double /*realtime*/) {}
    // The interactive sign-in, then reports.
    virtual void SignIn() {}
    // Forgets the sign-in (no report).
    virtual void SignOut() {}
    virtual void OnAchievement() {}
    virtual void OnLeaderboards() {}
    // The login record for the network login; none when there is nothing to send.
    virtual std::optional<kaz::AuthenticationLoginMethod> getAuthenticationLogin() { return std::nullopt; }
    // The provider's own stored-settings entries that exist, by key.
    virtual engine::OrderedMap<std::string, std::string> getPlayerPrefValues() const { return {}; }
};

}  // namespace pryl
