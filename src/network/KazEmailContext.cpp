#include "network/KazEmailContext.h"

#include <initializer_list>

#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "network/KazContext.h"
#include "platform/EmailAuthProvider.h"
#include "platform/PlatformManager.h"

namespace kaz {

namespace {
constexpr const char* EmailMethod = "Email";

}  // namespace

KazEmailContext::KazEmailContext(KazHubLink hub) : hub(std::move(hub)) {
    AuthMethod = EmailMethod;
    if (auto* platform = pryl::AppPlatformManager())
        if (const auto* found = platform->AuthProviders.Find(EmailMethod))
            provider = std::dynamic_pointer_cast<pryl::EmailAuthProvider>(*found);
}

pryl::PopupManager* KazEmailContext::hubPopups() const {
    auto* owner = hub.Get();
    return owner ? owner->HubPopupManager() : nullptr;
}

// ---- popups ---------------------------------------------------------------------------------

void KazEmailContext::open(const char* title, Mode newMode, const char* popup) {
    Title = title;
    closePopups();
    mode = newMode;
    if (auto* popups = hubPopups()) popups->OpenPopup(popup, nullptr);
}

void KazEmailContext::onOpenLogin() {
    if (SignedIn) {
        onLogout();
        engine::Log::Error("Email Logout");
        return;
    }
    open("EmailLoginTitle", Mode::Login, "EmailLogin");
}

void KazEmailContext::closePopups() {
    mode = Mode::None;
    if (auto* popups = hubPopups()) popups->CloseAllPopups();
}

// ---- requests -------------------------------------------------------------------------------

void KazEmailContext::onLogin() {
    // The provider signs in with the address and password handed over each frame.
    if (provider) {
        provider->CurrentEmail = Mail.Get();
        provider->CurrentPassword = Password.Get().Value();
    }
    if (auto* platform = pryl::AppPlatformManager()) platform->SocialSignIn(EmailMethod);
    closePopups();
}

void KazEmailContext::onLogout() {
    if (auto* platform = pryl::AppPlatformManager()) platform->SocialSignOut(EmailMethod);
}

void KazEmailContext::onRegister() {
    if (provider)
        provider->TrySignupRequest(
            Mail.Get(), Password.Get().Value(), [] { engine::Log::Error("Failed Register"); },
            [] { engine::Log::Error("Success Register"); });
    closePopups();
}

void KazEmailContext::onResetPassword() {
    if (provider)
        provider->ForgotPassword(
            Mail.Get(), [] { engine::Log::Error("Failed Reset"); }, [] { engine::Log::Error("Success Reset"); });
    closePopups();
    // Straight on to the code, so the player can enter it at once.
    open("EmailTokenResetTitle", Mode::PasswordTokenReset, "EmailTokenReset");
}

void KazEmailContext::onConfirmResetPassword() {
    if (provider)
        provider->ConfirmForgotPassword(
            Mail.Get(), Token.Get(), Password.Get().Value(), [] { engine::Log::Error("Failed CReset"); },
            [] { engine::Log::Error("Success CReset"); });
    closePopups();
}

// ---- checks ---------------------------------------------------------------------------------

void KazEmailContext::fail(const char* key) {
    Error = key;
    ErrorSet = true;
}

const char* KazEmailContext::passwordProblem() const {
    const auto& password = Password.Get().Value();
    if (password.empty() || !pryl::EmailAuthProvider::IsValidPassword(password)) return "EmailPasswordNotValid";
    return nullptr;
}

const char* KazEmailContext::mailProblem() const {
    if (Mail.Get().empty()) return "EmailEmpty";
    if (!pryl::EmailAuthProvider::IsValidEmail(Mail.Get())) return "EmailNotValid";
    return nullptr;
}

const char* KazEmailContext::tokenProblem() const { return Token.Get().empty() ? "EmailTokenNotValid" : nullptr; }

const char* KazEmailContext::passwordMatchProblem() const {
    if (Password.Get().empty() || PasswordConfirm.Get().empty()) return "EmailPasswordEmpty";
    if (Password.Get() != PasswordConfirm.Get()) return "EmailPasswordNoMatch";
    return nullptr;
}

void KazEmailContext::check(const char* problem) {
    if (problem) fail(problem);
}

// ---- per frame ------------------------------------------------------------------------------

void KazEmailContext::showProviderMessage() {
    if (!provider || (!provider->ErrorDisplayed && !provider->InfoDisplayed)) return;
    auto* popups = hubPopups();
    // Without the hub's popup manager the message waits for it.
    if (!popups) return;
    const char* title = provider->ErrorDisplayed ? "KazError" : "EmailRegistrationTitle";
    popups->OpenPopup(pryl::GenericPopupContext::PopupName,
                      std::make_shared<pryl::GenericPopupContext>(popups, title, provider->ErrorMessage));
    provider->ErrorMessage.clear();
    provider->ErrorDisplayed = false;
    provider->InfoDisplayed = false;
}

void KazEmailContext::Update(float) {
    SignedIn = provider && provider->IsSignedIn();
    if (SignedIn && provider) Mail = provider->Username().value_or("");

    // The first failing check of the open popup, set once so the view sees one change.
    const char* problem = nullptr;
    const auto first = [&](std::initializer_list<const char* (KazEmailContext::*)() const> checks) {
        for (auto checkOf : checks)
            if ((problem = (this->*checkOf)())) return;
    };
    switch (mode) {
        case Mode::Login: first({&KazEmailContext::passwordProblem, &KazEmailContext::mailProblem}); break;
        case Mode::PasswordReset: first({&KazEmailContext::mailProblem}); break;
        case Mode::PasswordTokenReset:
            first({&KazEmailContext::mailProblem, &KazEmailContext::tokenProblem, &KazEmailContext::passwordProblem,
                   &KazEmailContext::passwordMatchProblem});
            break;
        case Mode::Registration:
            first({&KazEmailContext::passwordProblem, &KazEmailContext::mailProblem,
                   &KazEmailContext::passwordMatchProblem});
            break;
        case Mode::None: break;
    }
    Error = std::string(problem ? problem : "");
    ErrorSet = problem != nullptr;

    showProviderMessage();
    SyncInProgress = provider && provider->SyncInProgress();
    if (provider) {
        provider->CurrentEmail = Mail.Get();
        provider->CurrentPassword = Password.Get().Value();
    }
}

}  // namespace kaz
