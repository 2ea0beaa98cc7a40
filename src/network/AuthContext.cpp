/*
 * Fills a sign-in row from the platform manager when it is made, then polls the signed-in state
 * and name each frame; the commands only send requests, and their outcome shows at a later Update.
 */
#include "network/AuthContext.h"

#include "framework/AppManagers.h"
#include "framework/PrylMain.h"
#include "platform/PlatformManager.h"

namespace kaz {

AuthContext::AuthContext(std::string authMethod) {
    AuthMethod = std::move(authMethod);
    if (auto* platform = pryl::AppPlatformManager()) {
        SignInIcon = platform->SignInIcon(AuthMethod.Get());
        if (const auto* found = platform->AuthProviders.Find(AuthMethod.Get())) provider = *found;
    }
    // "Google+" gets its own format and no icon; other methods share "SignInFormat" with the icon
    // shown.
    const bool legacy = AuthMethod.Get() == "Google+";
    Format = legacy ? "GoogleLegacy" : "SignInFormat";
    DisplayIcon = !legacy;
}

void AuthContext::Update(float) {
    auto* platform = pryl::AppPlatformManager();
    SignedIn = platform && platform->IsSignedInWithAuthMethod(AuthMethod.Get());
    Username = provider ? provider->Username() : std::nullopt;
}

void AuthContext::toggleSignInOut() {
    // Decides by the state of the last Update, not by asking the platform again.
    if (SignedIn) onSignOut();
    else onSignIn();
}

void AuthContext::onSignIn() {
    if (auto* platform = pryl::AppPlatformManager()) platform->SocialSignIn(AuthMethod.Get());
}

void AuthContext::onSignOut() {
    if (auto* platform = pryl::AppPlatformManager()) platform->SocialSignOut(AuthMethod.Get());
}

}  // namespace kaz
