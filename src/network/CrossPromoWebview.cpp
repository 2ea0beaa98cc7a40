/*
 * Shows a bound address in a web view added to its own object and removes that view when the
 * object is disabled, destroyed or closed. While pages are open the game's audio is muted, through
 * a count shared by all instances. Messages from the page arrive at onMessage, which can run a
 * transaction and close the page. A transaction has to pass checks of the page's origin, of its
 * arguments and of the definition's tag before it is executed.
 */
#include "network/CrossPromoWebview.h"

#include <charconv>
#include <exception>
#include <optional>
#include <tuple>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Text.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/TransactionDefinition.h"
#include "platform/RewardedVideos.h"

namespace kaz {

namespace {

// Number of components now holding the audio muted. With two pages open, the first (0 to 1) mutes,
// and only the close that brings the count back to 0 unmutes.
int openPages = 0;

const bool registeredCrossPromoWebviewReset = engine::ResetRegistry::Add("CrossPromoWebview open pages", [] { openPages = 0; });

pryl::PrylMain<>* app() { return pryl::PrylMain<>::Instance(); }

void muteAudio(bool mute) {
    if (app() && app()->PlatformManager()) pryl::RewardedVideos::MuteAudioSources(mute);
}

struct Origin {
    std::string Scheme, Host;
    int Port = 0;
    bool operator==(const Origin&) const = default;
};

// scheme://[user@]host[:port][/...]; nullopt for anything else.
std::optional<Origin> originOf(const std::string& url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) return std::nullopt;
    Origin origin;
    origin.Scheme = engine::ToLower(url.substr(0, schemeEnd));
    const auto start = schemeEnd + 3;
    const auto end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Drops everything up to the last @, so user details never become part of the compared host.
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string port;
    const auto bracket = authority.rfind(']');
    const auto colon = authority.rfind(':');
    // In a bracketed IPv6 host the colons inside belong to the address; only one after the ]
    // begins a port.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        port = authority.substr(colon + 1);
        authority.erase(colon);
    }
    if (authority.empty()) return std::nullopt;
    origin.Host = engine::ToLower(authority);
    if (port.empty()) {
        // Fills in the default port so that an https address with :443 and one without compare
        // equal; schemes other than http and https get 0.
        origin.Port = origin.Scheme == "https" ? 443 : origin.Scheme == "http" ? 80 : 0;
    } else {
        // The whole port text must be a number within range: "80a" stops early and "70000" is too
        // large, and both give nullopt.
        const auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), origin.Port);
        if (ec != std::errc() || p != port.data() + port.size() || origin.Port < 0 || origin.Port > 65535)
            return std::nullopt;
    }
    return origin;
}

const std::string* argument(const engine::WebViewMessage& message, const char* name) {
    return message.Args.Find(name);
}

}  // namespace

int CrossPromoWebview::OpenPages() { return openPages; }

// The base runs first because open does nothing while the address is empty. The webView test keeps
// Start from loading a page that is already open.
void CrossPromoWebview::Start() {
    ValueSetter::Start();
    // The binding comes at the start, after the first activation.
    if (IsActiveAndEnabled() && !webView) open();
}

void CrossPromoWebview::OnEnable() { open(); }

void CrossPromoWebview::OnDisable() { close(); }

void CrossPromoWebview::OnDestroy() {
    close();
    ValueSetter::OnDestroy();
}

void CrossPromoWebview::open() {
    if (address.empty()) return;
    engine::WebView::SetAllowAutoPlay(true);
    engine::WebView::SetAllowInlinePlay(true);
    // An existing view is used again, so calling open twice loads the address anew without adding
    // a second view.
    if (!webView) webView = &gameObject().AddComponent<engine::WebView>();
    webView->Load(address);
    webView->ReferenceRect = Rect;
    // With a spinner the view stays unshown until its page has finished loading; without one it is
    // shown at once, and a handler left from an earlier open is cleared.
    if (LoadingSpinner) {
        LoadingSpinner->SetActive(true);
        webView->OnPageFinished = [this](engine::WebView& view) {
            view.Show(true, false, FadeSeconds);
            if (LoadingSpinner) LoadingSpinner->SetActive(false);
        };
    } else {
        webView->OnPageFinished = nullptr;
        webView->Show(true, false, FadeSeconds);
    }
    webView->OnMessageReceived = [this](engine::WebView& view, const engine::WebViewMessage& message) {
        onMessage(view, message);
    };
    // The flag lets each component count once, however often open runs, and tells close whether it
    // has a share to give back.
    if (!muting) {
        muting = true;
        if (openPages++ == 0) muteAudio(true);
    }
    webView->OnShouldClose = [this](engine::WebView&) {
        ClosePage();
        return true;
    };
}

void CrossPromoWebview::close() {
    if (muting) {
        muting = false;
        // If the registry's reset has already zeroed the count, the decrement gives -1; it is put
        // back to 0 so that the next open mutes again.
        if (--openPages <= 0) {
            openPages = 0;
            muteAudio(false);
        }
    }
    if (!webView) return;
    // Forgets the view before destroying it, so a repeated close, such as OnDisable followed by
    // OnDestroy, returns early.
    engine::WebView* view = std::exchange(webView, nullptr);
    if (view->Destroyed()) return;
    view->OnShouldClose = nullptr;
    view->OnPageFinished = nullptr;
    view->OnMessageReceived = nullptr;
    gameObject().DestroyComponent(*view);
}

// Closes the named popup, if one is set, and then the view itself, since the popup's closing may
// not have disabled this object.
void CrossPromoWebview::ClosePage() {
    if (!ClosePopup.empty())
        if (auto* popups = app() ? app()->PopupManager() : nullptr) popups->ClosePopup(ClosePopup);
    close();
}

void CrossPromoWebview::onMessage(engine::WebView& view, const engine::WebViewMessage& message) {
    // A false result ends the message here, so its quit argument is ignored; a true one, even for
    // a refused or failed transaction, still lets quit close the page.
    if (message.Path == "transaction" && !executeTransaction(view, message)) return;
    if (const auto* quit = argument(message, "quit"); quit && *quit == "true") ClosePage();
}

bool CrossPromoWebview::executeTransaction(engine::WebView& view, const engine::WebViewMessage& message) {
    const auto loaded = originOf(view.LoadedUrl());
    const auto shown = originOf(view.CurrentUrl());
    // The page now shown must have the scheme, host and port of the page that was loaded, and use
    // https; a view that has moved to another site cannot start a transaction.
    if (!loaded || !shown || !(*loaded == *shown) || shown->Scheme != "https") {
        engine::Log::Error("CrossPromoWebview: a transaction asked by a page that is not the secure page loaded is "
                           "ignored");
        return false;
    }
    const auto* transactionId = argument(message, "transactionId");
    const auto* buy = argument(message, "buy");
    const auto* consume = argument(message, "consume");
    const auto* amountText = argument(message, "amount");
    const std::string amountValue = amountText ? *amountText : "1";
    std::int32_t amount = 0;
    const auto [end, ec] = std::from_chars(amountValue.data(), amountValue.data() + amountValue.size(), amount);
    // A missing amount counts as 1. "3" passes, "2.5" stops at the point and fails, and a number
    // beyond 32 bits sets an error; 0 and negatives fail the test below.
    const bool wholeAmount = !amountValue.empty() && ec == std::errc() && end == amountValue.data() + amountValue.size();
    if (!transactionId || !buy || !consume || !wholeAmount || amount < 1) {
        engine::Log::Error("Invalid Arguments!");
        return false;
    }
    auto* data = pryl::AppTransactions();
    std::shared_ptr<pryl::TransactionDefinition> definition;
    if (data && data->ContainsTransactionDefinition(*transactionId)) definition = data->GetTransactionDefinition(*transactionId);
    // Only definitions carrying PageTransactionTag can be run from a page, so a transaction meant
    // for pages needs that tag.
    if (!definition || !definition->HasTag(PageTransactionTag)) {
        engine::Log::Error("CrossPromoWebview: a page may not execute the transaction " + *transactionId);
        return true;
    }
    engine::Log::Info("CrossPromoWebview::ExecutingTransaction " + *transactionId);
    try {
        // Any text but exactly "true" counts as false for buy and consume, though both arguments
        // must be present.
        if (!data->ExecuteTransaction(*transactionId, *buy == "true", *consume == "true", amount))
            engine::Log::Warning("CrossPromoWebview: the transaction " + *transactionId + " was refused");
    } catch (const std::exception& e) {
        // The exception stops here instead of leaving through the web view's message callback.
        engine::Log::Error("CrossPromoWebview: the transaction " + *transactionId + " failed: " + e.what());
    }
    return true;
}

}  // namespace kaz
