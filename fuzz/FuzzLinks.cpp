// Links from outside the game: a cold or warm link's address, its query
// values, and the deferred link's answer from the social SDK.
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "engine/Json.h"
#include "game/screens/DeepLinkManager.h"
#include "platform/FirebaseManager.h"
#include "sdk/AppLinkSdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Init();
    auto text = fuzzsupport::Text(data, size);
    const auto selector = fuzzsupport::TakeSelector(text);
    const std::string url(text);
    switch (selector % 3) {
        case 0:
            (void)pryl::FirebaseManager::IsAcceptableLink(url);
            (void)pryl::FirebaseManager::QueryOf(url);
            for (const char* key : {"Promo", "Link", "LinkType", "EventId"})
                (void)pryl::FirebaseManager::GetQueryParam(url, key);
            break;
        case 1: (void)qel::DeepLinkManager::OpensEvent(url); break;
        default: {
            sdk::DeferredAppLink answer;
            if (auto j = engine::json::Parse(text); j && j->is_object()) answer.Result = std::move(*j);
            else answer.Url = url;
            try {
                (void)pryl::FirebaseManager::DeferredUrlOf(answer);
            } catch (const std::exception&) {
                // A malformed "extras" text is refused by a throw its caller catches.
            }
            break;
        }
    }
    return 0;
}
