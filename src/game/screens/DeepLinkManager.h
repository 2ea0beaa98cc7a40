#pragma once
// The game's side of deep links: a link whose query (the text after its first
// "?", up to a second "?") contains "event=" opens the running event world
// through the root screen model's OnOpenEvent, once the game screen exists and
// the first-time tutorial is over. Each link waits on its own (0.5 s steps of
// game time) and opens the event once; a link without "?" does nothing.
//
// One object per run: a second one destroys itself when it starts. Links are
// outside data: one that is not an acceptable link (FirebaseManager's rules)
// is ignored with a warning, and nothing but the "event=" test is read from it.
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "sdk/AppLinkSdk.h"

namespace qel {

class DeepLinkManager : public engine::Component {
public:
    static constexpr const char* NoLink = "[none]";
    static constexpr double StepSeconds = 0.5;

    static DeepLinkManager* Instance();

    void Start() override;
    void OnDestroy() override;

    // Remembers the link and starts its routine.
    void HandleLink(const std::string& url);
    // The last link handled; "[none]" when the app was not started by one.
    const std::string& DeeplinkURL() const { return deeplinkURL; }
    // The link's query contains "event=".
    static bool OpensEvent(const std::string& url);

private:
    engine::Routine openWhenReady(std::string url);

    std::string deeplinkURL = NoLink;
    std::shared_ptr<sdk::AppLinkSdk::LinkHandler> linkHandler;
};

}  // namespace qel
