#pragma once
// The hub's e-mail screens: the popups "EmailLogin", "EmailRegistration",
// "EmailReset" and "EmailTokenReset" on the hub's own popup manager, all
// bound to this one model (they open without a model of their own). It
// checks what the player types, in the order of the open popup's checks,
// and passes the requests to the e-mail sign-in (pryl::EmailAuthProvider).
// The provider's error or notice opens once, as the "Generic" popup, and is
// then cleared; while the hub has no popup manager it waits.
//
// Its Update must run once per frame while an e-mail popup is open (the
// popup's view ticks it). Typed values stay between popups. The passwords
// are SecretText: the inspector shows asterisks, never the text.
#include <memory>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "network/KazHubLink.h"
#include "network/SecretText.h"

namespace pryl {
class EmailAuthProvider;
class PopupManager;
}  // namespace pryl

namespace kaz {

class KazEmailContext : public pryl::UpdatedContext {
public:
    enum class Mode { None, Login, Registration, PasswordReset, PasswordTokenReset };

    explicit KazEmailContext(KazHubLink hub);

    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> Mail{this, "Mail"};
    engine::binding::Property<SecretText> Password{this, "Password"};
    engine::binding::Property<SecretText> PasswordConfirm{this, "PasswordConfirm"};
    engine::binding::Property<std::string> Token{this, "Token"};
    engine::binding::Property<std::string> Error{this, "Error"};
    engine::binding::Property<bool> ErrorSet{this, "ErrorSet", false};
    engine::binding::Property<bool> SignedIn{this, "SignedIn", false};
    engine::binding::Property<std::string> AuthMethod{this, "AuthMethod", "Email"};
    engine::binding::Property<bool> SyncInProgress{this, "SyncInProgress", false};

    engine::binding::Command OnOpenLogin{this, "OnOpenLogin", [this] { onOpenLogin(); }};
    engine::binding::Command OnOpenRegistration{this, "OnOpenRegistration", [this] {
        open("EmailRegistrationTitle", Mode::Registration, "EmailRegistration");
    }};
    engine::binding::Command OnOpenPasswordReset{this, "OnOpenPasswordReset", [this] {
        open("EmailPasswordResetTitle", Mode::PasswordReset, "EmailReset");
    }};
    engine::binding::Command OnOpenPasswordTokenReset{this, "OnOpenPasswordTokenReset", [this] {
        open("EmailTokenResetTitle", Mode::PasswordTokenReset, "EmailTokenReset");
    }};
    engine::binding::Command ClosePopups{this, "ClosePopups", [this] { closePopups(); }};
    engine::binding::Command OnLogin{this, "OnLogin", [this] { onLogin(); }};
    engine::binding::Command OnLogout{this, "OnLogout", [this] { onLogout(); }};
    engine::binding::Command OnResetPassword{this, "OnResetPassword", [this] { onResetPassword(); }};
    engine::binding::Command OnConfirmResetPassword{this, "OnConfirmResetPassword",
                                                    [this] { onConfirmResetPassword(); }};
    engine::binding::Command OnRegister{this, "OnRegister", [this] { onRegister(); }};
    // Single checks: a failure sets Error and ErrorSet.
    engine::binding::Command CheckMail{this, "CheckMail", [this] { check(mailProblem()); }};
    engine::binding::Command CheckPassword{this, "CheckPassword", [this] { check(passwordProblem()); }};
    engine::binding::Command CheckPasswordMatch{this, "CheckPasswordMatch",
                                                [this] { check(passwordMatchProblem()); }};
    engine::binding::Command CheckToken{this, "CheckToken", [this] { check(tokenProblem()); }};

    Mode CurrentMode() const { return mode; }
    void Update(float elapsed) override;

private:
    void open(const char* title, Mode newMode, const char* popup);
    void onOpenLogin();
    void closePopups();
    void onLogin();
    void onLogout();
    void onRegister();
    void onResetPassword();
    void onConfirmResetPassword();
    // The error key of each check, or null when it passes.
    const char* mailProblem() const;
    const char* passwordProblem() const;
    const char* passwordMatchProblem() const;
    const char* tokenProblem() const;
    void check(const char* problem);
    void fail(const char* key);
    void showProviderMessage();
    pryl::PopupManager* hubPopups() const;

    KazHubLink hub;
    std::shared_ptr<pryl::EmailAuthProvider> provider;
    Mode mode = Mode::None;
};

}  // namespace kaz
