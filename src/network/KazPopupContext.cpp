#include "network/KazPopupContext.h"

#include "framework/kaz/KazCampaign.h"

namespace kaz {

namespace {
bool runningPopup(const KazCampaign& c, std::int64_t now) { return c.IsPopup() && c.startTime <= now && now <= c.endTime; }
}  // namespace

KazPopupContext::KazPopupContext(pryl::GameContext* gameContext, Campaigns campaigns,
                                 ResourceGetter resourceDefinitionGetter, std::function<void(bool)> kazPopupLoaded,
                                 std::function<void(const pryl::TransactionDefinition&)> feedbackFunction,
                                 std::function<void(int)> showShopFunction,
                                 std::function<bool(const std::string&)> buyFunction,
                                 std::function<void()> customOpenPopup, std::function<void()> customClosePopup)
    : gameContext(gameContext),
      campaigns(std::move(campaigns)),
      resourceDefinitionGetter(std::move(resourceDefinitionGetter)),
      kazPopupLoaded(std::move(kazPopupLoaded)),
      feedbackFunction(std::move(feedbackFunction)),
      showShopFunction(std::move(showShopFunction)),
      buyFunction(std::move(buyFunction)),
      customOpenPopup(std::move(customOpenPopup)),
      customClosePopup(std::move(customClosePopup)) {
    const auto now = KazCampaign::Now();
    for (const auto& c : this->campaigns)
        if (c && runningPopup(*c, now)) {
            campaign = c;
            CampaignId = c->campaignid.value_or("");
            break;
        }
}

bool KazPopupContext::IsPopupCampaignActive(const Campaigns& campaigns) {
    const auto now = KazCampaign::Now();
    for (const auto& c : campaigns)
        if (c && runningPopup(*c, now)) return true;
    return false;
}

void KazPopupContext::Update(float) {}

}  // namespace kaz
