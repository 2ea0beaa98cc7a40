/*
 * Turns the addresses bound to the popup into actions: the store link is only remembered until
 * OpenStore is called, while a playable or a video starts as soon as a non-empty address arrives.
 */
#include "framework/CrossPromoComponents.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/VideoPlayer.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"

namespace pryl {

void CrossPromoInteraction::OnValueChanged(const std::string& newValue) { targetUrl = newValue; }

void CrossPromoInteraction::OpenStore() {
    if (targetUrl.empty()) return;
    engine::Application::OpenURL(targetUrl);
}

void CrossPromoInteraction::CloseCrossPromo() {
    PrylMain<>* main = PrylMain<>::Instance();
    if (main && main->PopupManager()) main->PopupManager()->ClosePopup("CrossPromo");
}

void CrossPromoPlayable::OnValueChanged(const std::string& url) {
    if (url.empty()) return;
    if (!webView) {
        webView = &gameObject().AddComponent<engine::WebView>();
        // The view is forgotten before it is destroyed, so the next address creates a new one
        // instead of using a dead pointer.
        webView->OnShouldClose = [this](engine::WebView& view) {
            if (webView == &view) webView = nullptr;
            gameObject().DestroyComponent(view);
            return true;
        };
    }
    webView->ReferenceRect = Rect;
    webView->Load(url);
    webView->Show(false, false, 0.4f);
}

void CrossPromoPlayable::OnDestroy() {
    // The web view may outlive this component; it must not call back into it.
    if (webView && !webView->Destroyed()) webView->OnShouldClose = nullptr;
    webView = nullptr;
    ValueSetter::OnDestroy();
}

void CrossPromoVideo::OnValueChanged(const std::string& url) {
    if (url.empty()) return;
    // Looked up on first use and then kept; without a VideoPlayer on the object the address is
    // dropped, and the next one looks again.
    if (!video) video = gameObject().GetComponent<engine::VideoPlayer>();
    if (!video) return;
    video->Url = url;
    video->Prepare();
    video->PlaybackSpeed = 1.0f;
    video->IsLooping = false;
    video->Play();
}

}  // namespace pryl
