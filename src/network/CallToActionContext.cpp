/*
 * Builds the button's final address once, in the constructor, and lets a tap report the engagement
 * and then open that address. Later changes of the remote value or the user id do not reach a
 * button already made.
 */
#include "network/CallToActionContext.h"

#include <memory>

#include "engine/Application.h"
#include "engine/Text.h"
#include "framework/Constants.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazCampaignPayloads.h"
#include "framework/kaz/KazManager.h"
#include "network/NewsWebviewContext.h"
#include "framework/IPlatformManager.h"

namespace kaz {

CallToActionContext::CallToActionContext(const KazCta& cta, std::string id, KazHubLink link)
    : hub(std::move(link)), newsId(std::move(id)) {
    Text = cta.text.value_or("");
    std::string url = cta.link.value_or("");
    const auto offerwall = pryl::Constants::HasInstance()
                               ? pryl::Constants::Instance().GetRemoteString("RevUOfferwallId", false, true)
                               : std::optional<std::string>();
    // Escaping keeps a value from altering the address around it: "a&b" goes in as "a%26b". With
    // no constants or no remote value the placeholder is just removed.
    engine::ReplaceAll(url, "[OW_ID]", engine::Application::PercentEncode(offerwall.value_or("")));
    auto* main = pryl::PrylMain<>::Instance();
    auto* platform = main ? main->Platform() : nullptr;
    engine::ReplaceAll(url, "[USER_ID]", platform ? engine::Application::PercentEncode(platform->UserId()) : std::string());
    Url = url;
}

void CallToActionContext::click() {
    auto* main = pryl::PrylMain<>::Instance();
    // Reporting is optional: an empty news id or a missing manager skips it, and the address is
    // still opened.
    if (!newsId.empty())
        if (auto* network = main ? main->KazManager() : nullptr)
            network->TrackEngagementEvent(EngagementTrackingType::news_clicked, {newsId});
    const std::string& url = Url.Get();
    if (url.starts_with(NewsWebviewContext::WebViewScheme)) {
        if (auto* popups = main ? main->PopupManager() : nullptr)
            popups->OpenPopup(NewsWebviewContext::PopupName, std::make_shared<NewsWebviewContext>(url));
        // Leaves here even when no popup manager exists, so a web view address never goes to
        // OpenURL.
        return;
    }
    engine::Application::OpenURL(url);
}

}  // namespace kaz
