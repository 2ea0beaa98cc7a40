/*
 * Keeps the two media settings shared by all web views in atomics, and registers a reset that
 * turns both off.
 */
#include "engine/WebView.h"

#include <atomic>

#include "engine/ResetRegistry.h"

namespace engine {

namespace {

std::atomic<bool> autoPlay{false};
std::atomic<bool> inlinePlay{false};

// The constant exists so that the registration runs during static initialisation.
const bool registeredWebViewReset = ResetRegistry::Add("WebView media settings", [] {
    autoPlay = false;
    inlinePlay = false;
});

}  // namespace

void WebView::SetAllowAutoPlay(bool allow) { autoPlay = allow; }
void WebView::SetAllowInlinePlay(bool allow) { inlinePlay = allow; }
bool WebView::AllowAutoPlay() { return autoPlay; }
bool WebView::AllowInlinePlay() { return inlinePlay; }

}  // namespace engine
