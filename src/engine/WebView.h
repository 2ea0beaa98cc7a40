#pragma once
// The in-app web view, a component of the scene object it shows over. This
// engine has no browser: the component records what it was asked to load and
// show, and the host or a test plays the page and the viewer: the page
// finishing its load, following a link to another address, sending a
// message to the app, and the viewer asking to close.
#include <functional>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/OrderedMap.h"

namespace engine {

// A page-to-app message: a path and named text arguments.
struct WebViewMessage {
    std::string Path;
    OrderedMap<std::string, std::string> Args;
};

class WebView : public Component {
public:
    // The rectangle the page is laid out in.
    Rect ReferenceRect;
    void Load(const std::string& url) {
        loadedUrl = url;
        currentUrl = url;
        loaded = false;
        ++loads;
    }
    // fade: fade in; edge: slide in from an edge; duration in seconds.
    void Show(bool fade, bool edge, float duration) {
        shown = true;
        showFade = fade;
        showEdge = edge;
        showDuration = duration;
    }
    void Hide() { shown = false; }

    // Media in pages play without a tap and inside the page (a setting of all web views).
    static void SetAllowAutoPlay(bool allow);
    static void SetAllowInlinePlay(bool allow);
    static bool AllowAutoPlay();
    static bool AllowInlinePlay();

    // Asked when the viewer wants to close; answering true lets it close.
    std::function<bool(WebView&)> OnShouldClose;
    // The page has finished loading.
    std::function<void(WebView&)> OnPageFinished;
    // The page sent a message.
    std::function<void(WebView&, const WebViewMessage&)> OnMessageReceived;

    // ---- what the page and the viewer do (the host and tests play them) --------
    // The viewer's close button. Answers whether it closed.
    bool RequestClose() { return OnShouldClose ? OnShouldClose(*this) : true; }
    void FinishLoading() {
        loaded = true;
        if (OnPageFinished) OnPageFinished(*this);
    }
    // The page followed a link: another address is shown now.
    void Navigate(const std::string& url) { currentUrl = url; }
    void PostMessage(const WebViewMessage& message) {
        if (OnMessageReceived) OnMessageReceived(*this, message);
    }

    const std::string& LoadedUrl() const { return loadedUrl; }
    // The address of the page shown now (the loaded one until a link is followed).
    const std::string& CurrentUrl() const { return currentUrl; }
    int Loads() const { return loads; }
    bool Loaded() const { return loaded; }
    bool Shown() const { return shown; }
    bool ShownWithFade() const { return showFade; }
    bool ShownWithEdge() const { return showEdge; }
    float ShowDuration() const { return showDuration; }

private:
    std::string loadedUrl;
    std::string currentUrl;
    int loads = 0;
    bool loaded = false;
    bool shown = false;
    bool showFade = false;
    bool showEdge = false;
    float showDuration = 0;
};

}  // namespace engine
