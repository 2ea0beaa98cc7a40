#include "network/AuthContext.h"

#include "framework/PrylMain.h"
#include "platform/PlatformManager.h"

namespace kaz {

namespace {
pryl::PlatformManager* platformManager() {
    auto* main = pryl::PrylMain<>::Instance();
    return main ? main->PlatformManager() : nullptr;
}
}  // namespace

AuthContext::AuthContext(std::string authMethod) {
    AuthMethod = std::move(authMethod);
    if (auto* platform = platformManager()) {
        SignInIcon = platform->SignInIcon(AuthMethod.Get());
        if (const auto* found = platform->AuthProviders.Find(AuthMethod.Get())) provider = *found;
    }
    const bool legacy = AuthMethod.Get() == "Google+";
    Format = legacy ? "GoogleLegacy" : "SignInFormat";
    DisplayIcon = !legacy;
}

void AuthContext::Update(float) {
    auto* platform = platformManager();
    SignedIn = platform && platform->IsSignedInWithAuthMethod(AuthMethod.Get());
    Username = provider ? provider->Username() : std::nullopt;
}

void AuthContext::toggleSignInOut() {
    if (SignedIn) onSignOut();
    else onSignIn();
}

void AuthContext::onSignIn() {
    if (auto* platform = platformManager()) platform->SocialSignIn(AuthMethod.Get());
}

void AuthContext::onSignOut() {
    if (auto* platform = platformManager()) platform->SocialSignOut(AuthMethod.Get());
}

}  // namespace kaz
