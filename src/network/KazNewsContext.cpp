#include "network/KazNewsContext.h"

#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazCampaignPayloads.h"

namespace kaz {

KazNewsContext::KazNewsContext(const std::shared_ptr<KazCampaign>& campaign, KazHubLink hub) : hub(std::move(hub)) {
    if (!campaign) return;
    NewsId = campaign->campaignid.value_or("");
    if (const auto& news = campaign->newsData) {
        Title = news->title;
        Text = news->text;
        ImageUrl = news->image;
    }
}

}  // namespace kaz
