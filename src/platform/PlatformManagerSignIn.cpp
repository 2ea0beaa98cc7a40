// The platform manager's sign-in orchestration: the provider registry, the
// network login when a report round (SignInRounds) ends, sign-in and sign-out
// on the player's request, and the retry after an authentication failure.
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

double PlatformManager::realtime() const { return engine().GetClock().RealtimeSinceStartup(); }

void PlatformManager::onAuthProviderFinished(const std::string& key, bool) {
    if (signInRounds.Answer(key, AuthProviders)) endSignInRound();
}

void PlatformManager::endSignInRound() {
    // The round is over before the login runs: a report during the login
    // belongs to no round.
    const bool retry = signInRounds.Close();
    LoginStarted = true;
    if (auto* network = kazManager()) network->Login(retry);
}

void PlatformManager::checkSignInRoundTimeout() {
    if (signInRounds.TimedOut(realtime(), AuthProviders)) endSignInRound();
}

void PlatformManager::SocialSignIn(const std::string& authMethod) {
    // The chosen provider signs in; every other one re-adds its login.
    signInRounds.Open(false, realtime(), AuthProviders, &SocialAuthProvider::ReAddLogin, authMethod,
                      &SocialAuthProvider::SignIn);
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
    signInRounds.Open(true, realtime(), AuthProviders, &SocialAuthProvider::ReAddLogin);
}

void PlatformManager::startUpChecks() {
    signInRounds.Open(false, realtime(), AuthProviders, &SocialAuthProvider::StartUpCheck);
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
