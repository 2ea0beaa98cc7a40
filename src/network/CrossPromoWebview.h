#pragma once
// The view of the popup "CrossPromo": bound to the page address, it shows the
// page in an in-app web view while its scene object is active (each
// activation loads the page again) and mutes the game's audio meanwhile. The
// audio stays muted while any such page is open, and comes back when the last
// one closes. A loading spinner, when set, shows until the page has loaded.
// The viewer's close request (the back action) closes the page and the popup
// named by ClosePopup.
//
// A page may send messages. "quit" = "true" closes the page. The path
// "transaction" asks the game to execute a transaction (arguments
// "transactionId", "buy", "consume" and, by default "1", "amount"; "true" is
// the only true). It is acted on only when the page shown now is https and of
// the same origin (scheme, host, port) as the address loaded, the amount is a
// whole number of at least 1, and the transaction is defined with the tag
// "WebView" (the transactions a page may run). Missing or malformed
// arguments log "Invalid Arguments!" and end the message; a page of another
// origin is ignored; a transaction a page may not run is refused with an
// error in the log (a "quit" of the message still closes).
#include <string>

#include "engine/Geometry.h"
#include "engine/WebView.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class GameObject;
}

namespace kaz {

class CrossPromoWebview : public engine::binding::ValueSetter<std::string> {
public:
    static constexpr const char* PageTransactionTag = "WebView";
    static constexpr float FadeSeconds = 0.4f;

    // The popup to close with the page; none when empty.
    std::string ClosePopup;
    // Shown while the page loads; optional.
    engine::GameObject* LoadingSpinner = nullptr;
    // This object's rectangle on screen; the page covers it.
    engine::Rect Rect;

    CrossPromoWebview() = default;
    CrossPromoWebview(const CrossPromoWebview& o)
        : ValueSetter(o), ClosePopup(o.ClosePopup), LoadingSpinner(o.LoadingSpinner), Rect(o.Rect) {}

    // The web view it shows now; null while its object is inactive.
    engine::WebView* WebView() const { return webView; }
    const std::string& Address() const { return address; }
    // Pages open now (each mutes the game's audio until it closes).
    static int OpenPages();

    // Closes the popup named by ClosePopup, then the page.
    void ClosePage();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnValueChanged(const std::string& url) override { address = url; }

private:
    void open();
    void close();
    void onMessage(engine::WebView& view, const engine::WebViewMessage& message);
    // The transaction message's checks and the execution; false when the
    // message ends here (its "quit" is not handled).
    bool executeTransaction(engine::WebView& view, const engine::WebViewMessage& message);

    std::string address;
    engine::WebView* webView = nullptr;
    bool muting = false;
};

}  // namespace kaz
