#pragma once
// One sign-in row (the hub's accounts tab, the options screen, the
// achievements screen): whether the player is signed in with the method,
// under which name, and the toggle that signs in or out through the
// platform manager. It follows the platform manager once per frame.
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {
class SocialAuthProvider;
}

namespace kaz {

class AuthContext : public pryl::UpdatedContext {
public:
    explicit AuthContext(std::string authMethod);

    engine::binding::Property<std::string> AuthMethod{this, "AuthMethod"};
    engine::binding::Property<bool> SignedIn{this, "SignedIn", false};
    engine::binding::Property<std::optional<std::string>> Username{this, "Username"};
    engine::binding::Property<std::optional<std::string>> SignInIcon{this, "SignInIcon"};
    engine::binding::Property<bool> IsDevelopment{this, "IsDevelopment", false};
    engine::binding::Property<std::string> Format{this, "Format"};
    engine::binding::Property<bool> DisplayIcon{this, "DisplayIcon", true};

    engine::binding::Command ToggleSignInOut{this, "ToggleSignInOut", [this] { toggleSignInOut(); }};
    engine::binding::Command OnSignIn{this, "OnSignIn", [this] { onSignIn(); }};
    engine::binding::Command OnSignOut{this, "OnSignOut", [this] { onSignOut(); }};

    void Update(float elapsed) override;

private:
    void toggleSignInOut();
    void onSignIn();
    void onSignOut();

    // The platform manager's provider of the method when the row was made.
    std::shared_ptr<pryl::SocialAuthProvider> provider;
};

}  // namespace kaz
