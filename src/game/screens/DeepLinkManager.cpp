/*
 * Receives links from the app link service, both the one that launched the app and those arriving
 * while it runs, and passes them to HandleLink. An accepted link is stored and gets its own
 * routine, which polls until the root and its tutorial are ready and then opens the event if the
 * link asks for it.
 */
#include "game/screens/DeepLinkManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/PrylMainBase.h"
#include "game/screens/QelGameContext.h"
#include "platform/FirebaseManager.h"
#include "sdk/Services.h"

namespace qel {

namespace {
DeepLinkManager* instance = nullptr;

// The root screen model the running application shows; null before it has one.
display::QelGameContext* applicationRoot() {
    // A cast of a null pointer gives null, so a missing application needs no test of its own.
    auto* app = dynamic_cast<pryl::PrylMainBase*>(pryl::App());
    return app ? dynamic_cast<display::QelGameContext*>(app->GameContext().get()) : nullptr;
}
}  // namespace

DeepLinkManager* DeepLinkManager::Instance() { return instance; }

void DeepLinkManager::Start() {
    if (instance && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    // The handler captures this and must therefore be removed before the object goes; the pointer
    // is kept so that OnDestroy can name the same handler.
    linkHandler = std::make_shared<sdk::AppLinkSdk::LinkHandler>([this](const std::string& url) { HandleLink(url); });
    sdk::Services::AppLinks().AddLinkHandler(linkHandler);
    const auto launch = sdk::Services::AppLinks().LaunchUrl();
    if (launch && !launch->empty()) HandleLink(*launch);
    else deeplinkURL = NoLink;
}

void DeepLinkManager::OnDestroy() {
    // A duplicate that destroyed itself in Start has no handler and is not the instance, so its
    // end leaves the first object's registration alone.
    if (linkHandler) sdk::Services::AppLinks().RemoveLinkHandler(linkHandler);
    linkHandler.reset();
    if (instance == this) instance = nullptr;
}

void DeepLinkManager::HandleLink(const std::string& url) {
    if (!pryl::FirebaseManager::IsAcceptableLink(url)) {
        engine::Log::Warning("DeepLinkManager: ignored a link that is not valid");
        return;
    }
    deeplinkURL = url;
    StartRoutine(openWhenReady(url));
}

bool DeepLinkManager::OpensEvent(const std::string& url) {
    const std::size_t first = url.find('?');
    if (first == std::string::npos) return false;
    const std::size_t second = url.find('?', first + 1);
    const std::string query =
        url.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // For "a?event=1?b" the query is "event=1" and matches; for "a?b?event=1" it is "b" and does
    // not. The test is a plain substring search, so "myevent=1" matches too.
    return query.find("event=") != std::string::npos;
}

// The url is taken by value because the routine can outlive the string that HandleLink was given.
engine::Routine DeepLinkManager::openWhenReady(std::string url) {
    // Waits for the root, its tutorial, and the tutorial's end. The root may
    // be replaced while waiting (a new game): it is asked for at each step.
    display::QelGameContext* root = nullptr;
    for (;;) {
        root = applicationRoot();
        if (root && root->Tutorial.Get() && root->IsTutorialFinished.Get()) break;
        co_await engine::WaitSeconds{StepSeconds};
    }
    if (OpensEvent(url)) root->OnOpenEvent();
}

}  // namespace qel
