#pragma once
// Components of the cross-promotion popup "CrossPromo". Each is bound to one
// text of the popup's screen model, an address, and acts on it: the store
// link, a playable ad in an in-app web view, a video.
#include <string>

#include "engine/WebView.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class VideoPlayer;
}

namespace pryl {

class CrossPromoInteraction : public engine::binding::ValueSetter<std::string> {
public:
    // Opens the address with the platform's handler (the store or the browser).
    void OpenStore();
    // Closes the popup "CrossPromo".
    void CloseCrossPromo();

    const std::string& TargetUrl() const { return targetUrl; }

protected:
    void OnValueChanged(const std::string& newValue) override;

private:
    std::string targetUrl;
};

class CrossPromoPlayable : public engine::binding::ValueSetter<std::string> {
public:
    // The component's own rectangle on screen; the web view is laid out in it.
    engine::Rect Rect;
    // The web view it created; null before the first address and after the
    // viewer closed it.
    engine::WebView* WebView() const { return webView; }
    void OnDestroy() override;

protected:
    void OnValueChanged(const std::string& url) override;

private:
    engine::WebView* webView = nullptr;
};

class CrossPromoVideo : public engine::binding::ValueSetter<std::string> {
public:
    engine::VideoPlayer* Video() const { return video; }

protected:
    void OnValueChanged(const std::string& url) override;

private:
    engine::VideoPlayer* video = nullptr;
};

}  // namespace pryl
