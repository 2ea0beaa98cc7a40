// The platform manager's sign-in orchestration: the provider registry, the
// report rounds that start the network login, sign-in and sign-out on the
// player's request, and the retry after an authentication failure.
#include <exception>
#include <utility>

#include "engine/Log.h"
#include "framework/Constants.h"
#include "framework/kaz/KazManager.h"
#include "platform/EmailAuthProvider.h"
#include "platform/KazAuthProvider.h"
#include "platform/PlatformManager.h"
#include "framework/Tracking.h"

namespace pryl {

std::shared_ptr<SocialAuthProvider> PlatformManager::CreateAuthProvider(const std::string& key) {
    if (key == "KAZ") return std::make_shared<KazAuthProvider>();
    if (key == "Email") return std::make_shared<EmailAuthProvider>();
    // The games service and the social network have no provider on this build.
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
        authProviderConnections +=
            provider->OnAuthenticationFinished.Connect([this](bool success) { onAuthProviderFinished(success); });
        if (key != "KAZ") ExistingAuthMethods.push_back(key);
    }
}

void PlatformManager::onAuthProviderFinished(bool) {
    ++finishedAuthProviders;
    int registered = 0;
    for (const auto& [key, provider] : AuthProviders)
        if (provider) ++registered;
    if (finishedAuthProviders != registered) return;
    // The round is over before the login runs: a report during the login
    // counts towards the next round.
    const bool retry = std::exchange(retryingLogin, false);
    finishedAuthProviders = 0;
    LoginStarted = true;
    if (auto* network = kazManager()) network->Login(retry);
}

void PlatformManager::SocialSignIn(const std::string& authMethod) {
    finishedAuthProviders = 0;
    // Copied: a report may start the login, which reads the registry.
    std::vector<std::pair<std::string, std::shared_ptr<SocialAuthProvider>>> providers;
    for (const auto& [key, provider] : AuthProviders) providers.emplace_back(key, provider);
    if (const auto* chosen = AuthProviders.Find(authMethod); chosen && *chosen) (*chosen)->SignIn();
    for (const auto& [key, provider] : providers)
        if (key != authMethod && provider) provider->ReAddLogin();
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
    finishedAuthProviders = 0;
    retryingLogin = true;
    std::vector<std::shared_ptr<SocialAuthProvider>> providers;
    for (const auto& [key, provider] : AuthProviders) providers.push_back(provider);
    for (const auto& provider : providers)
        if (provider) provider->ReAddLogin();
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
