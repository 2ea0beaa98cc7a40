#pragma once
// The in-app web view, a component of the scene object it shows over. This
// engine has no browser: the component records what it was asked to load and
// show, and the host or a test plays the viewer asking to close.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {

class WebView : public Component {
public:
    // The rectangle the page is laid out in.
    Rect ReferenceRect;
    void Load(const std::string& url) { loadedUrl = url; }
    // fade: fade in; edge: slide in from an edge; duration in seconds.
    void Show(bool fade, bool edge, float duration) {
        shown = true;
        showFade = fade;
        showEdge = edge;
        showDuration = duration;
    }

    // Asked when the viewer wants to close; answering true lets it close.
    std::function<bool(WebView&)> OnShouldClose;
    // The viewer's close button. Answers whether it closed.
    bool RequestClose() { return OnShouldClose ? OnShouldClose(*this) : true; }

    const std::string& LoadedUrl() const { return loadedUrl; }
    bool Shown() const { return shown; }
    bool ShownWithFade() const { return showFade; }
    bool ShownWithEdge() const { return showEdge; }
    float ShowDuration() const { return showDuration; }

private:
    std::string loadedUrl;
    bool shown = false;
    bool showFade = false;
    bool showEdge = false;
    float showDuration = 0;
};

}  // namespace engine
