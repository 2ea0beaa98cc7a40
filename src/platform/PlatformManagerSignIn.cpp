// The platform manager's sign-in orchestration: the provider registry, the
// report rounds that start the network login, sign-in and sign-out on the
// player's request, and the retry after an authentication failure.
#include <algorithm>
#include <exception>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/kaz/KazManager.h"
#include "platform/EmailAuthProvider.h"
#include "platform/FacebookAuthProvider.h"
#include "platform/KazAuthProvider.h"
#include "platform/PlatformManager.h"
#include "platform/PlayGamesJoogleAuthProvider.h"
#include "framework/Tracking.h"

namespace pryl {

std::shared_ptr<SocialAuthProvider> PlatformManager::CreateAuthProvider(const std::string& key) {
    if (key == "KAZ") return std::make_shared<KazAuthProvider>();
    if (key == "Email") return std::make_shared<EmailAuthProvider>();
    if (key == "Google Play Games") return std::make_shared<PlayGamesJoogleAuthProvider>();
    if (key == "Facebook") return std::make_shared<FacebookAuthProvider>();
    return nullptr;
}

void PlatformManager::initializeAuthMethods() {
    authProviderConnections.Clear();
    // The registry in its order; a provider set before (tests, a scene that
    // carries its own) takes its key's place, others follow.
    AuthProviderMap ordered;
    const auto registerKey = [&](const std::string& key) {
        std::shared_ptr<SocialAuthProvider> provider;
        if (const auto* known = AuthProviders.Find(key); known && *known) provider = *known;
        else provider = CreateAuthProvider(key);
        if (provider) ordered.Set(key, std::move(provider));
    };
    try {
        registerKey("KAZ");
        registerKey("Email");
        if (Constants::Instance().GetBool(Constants::Type::UseCloudSave)) {
            registerKey("Google Play Games");
            registerKey("Facebook");
        }
    } catch (const std::exception& e) {
        // The providers registered so far stay.
        engine::Log::Error(std::string("PlatformManager::Start ") + e.what());
        Tracking::TrackException("PlatformManager.Start Init Auth: ", &e);
    }
    for (const auto& [key, provider] : AuthProviders)
        if (provider && !ordered.Contains(key)) ordered.Set(key, provider);
    AuthProviders = std::move(ordered);
    for (const auto& [key, provider] : AuthProviders) {
        authProviderConnections += provider->OnAuthenticationFinished.Connect(
            [this, key = key](bool success) { onAuthProviderFinished(key, success); });
        if (key != "KAZ") ExistingAuthMethods.push_back(key);
    }
}

void PlatformManager::startSignInRound(bool retry) {
    ++signInRound;
    signInRoundOpen = true;
    signInRoundStarted = engine().GetClock().RealtimeSinceStartup();
    answeredAuthProviders.clear();
    retryingLogin = retry;
}

void PlatformManager::askProvider(const std::string& key, const std::shared_ptr<SocialAuthProvider>& provider,
                                  void (SocialAuthProvider::*call)()) {
    if (!provider) return;
    // Noted before the call: a provider may answer inside it.
    unansweredCalls.GetOrInsert(key).push_back(signInRound);
    ((*provider).*call)();
}

void PlatformManager::onAuthProviderFinished(const std::string& key, bool) {
    auto* calls = unansweredCalls.Find(key);
    if (!calls || calls->empty()) {
        engine::Log::Info("PlatformManager: a sign-in report of " + key + " that no call asked for is ignored");
        return;
    }
    const std::uint64_t round = calls->front();
    calls->erase(calls->begin());
    if (round != signInRound || !signInRoundOpen) {
        engine::Log::Info("PlatformManager: a late sign-in report of " + key + " does not count in this round");
        return;
    }
    if (std::find(answeredAuthProviders.begin(), answeredAuthProviders.end(), key) != answeredAuthProviders.end())
        return;
    answeredAuthProviders.push_back(key);
    for (const auto& [registered, provider] : AuthProviders)
        if (provider && std::find(answeredAuthProviders.begin(), answeredAuthProviders.end(), registered) ==
                            answeredAuthProviders.end())
            return;
    endSignInRound();
}

void PlatformManager::endSignInRound() {
    // The round is over before the login runs: a report during the login
    // belongs to no round.
    signInRoundOpen = false;
    const bool retry = std::exchange(retryingLogin, false);
    LoginStarted = true;
    if (auto* network = kazManager()) network->Login(retry);
}

void PlatformManager::checkSignInRoundTimeout() {
    if (!signInRoundOpen) return;
    if (engine().GetClock().RealtimeSinceStartup() - signInRoundStarted < SIGN_IN_ROUND_TIMEOUT) return;
    std::string missing;
    for (const auto& [key, provider] : AuthProviders)
        if (provider && std::find(answeredAuthProviders.begin(), answeredAuthProviders.end(), key) ==
                            answeredAuthProviders.end())
            missing += (missing.empty() ? "" : ", ") + key;
    engine::Log::Warning("PlatformManager: sign-in round timed out waiting for " + missing +
                         "; the network login goes ahead without them");
    endSignInRound();
}

void PlatformManager::SocialSignIn(const std::string& authMethod) {
    startSignInRound(false);
    // Copied: a report may start the login, which reads the registry.
    std::vector<std::pair<std::string, std::shared_ptr<SocialAuthProvider>>> providers;
    for (const auto& [key, provider] : AuthProviders) providers.emplace_back(key, provider);
    for (const auto& [key, provider] : providers)
        if (key == authMethod) askProvider(key, provider, &SocialAuthProvider::SignIn);
    for (const auto& [key, provider] : providers)
        if (key != authMethod) askProvider(key, provider, &SocialAuthProvider::ReAddLogin);
}

void PlatformManager::SocialSignOut(const std::string& authMethod) {
    if (const auto* chosen = AuthProviders.Find(authMethod); chosen && *chosen) {
        (*chosen)->SignOut();
        Tracking::SetUserProperty("AuthMethod", "None");
    }
    ActiveAuthMethod = std::nullopt;
    for (const auto& [key, provider] : AuthProviders)
        if (provider && provider->IsSignedIn()) ActiveAuthMethod = key;
}

void PlatformManager::RetryLoginAfterAuthFail() {
    startSignInRound(true);
    std::vector<std::pair<std::string, std::shared_ptr<SocialAuthProvider>>> providers;
    for (const auto& [key, provider] : AuthProviders) providers.emplace_back(key, provider);
    for (const auto& [key, provider] : providers) askProvider(key, provider, &SocialAuthProvider::ReAddLogin);
}

void PlatformManager::startUpChecks() {
    startSignInRound(false);
    std::vector<std::pair<std::string, std::shared_ptr<SocialAuthProvider>>> providers;
    for (const auto& [key, provider] : AuthProviders) providers.emplace_back(key, provider);
    for (const auto& [key, provider] : providers) askProvider(key, provider, &SocialAuthProvider::StartUpCheck);
}

std::vector<kaz::AuthenticationLoginMethod> PlatformManager::GetAuthenticationLoginMethods() const {
    std::vector<kaz::AuthenticationLoginMethod> logins;
    for (const auto& [key, provider] : AuthProviders) {
        if (!provider) continue;
        if (auto login = provider->getAuthenticationLogin()) logins.push_back(std::move(*login));
    }
    return logins;
}

}  // namespace pryl
