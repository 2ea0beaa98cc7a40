/*
 * Copies a news campaign's payload into the bound properties once, in the constructor; a null
 * campaign leaves them all unset, and a missing payload leaves only the id and date.
 */
#include "network/KazNewsContext.h"

#include "framework/kaz/KazCampaign.h"
#include "framework/LocaHelper.h"
#include "framework/TextFormat.h"
#include "framework/kaz/KazCampaignPayloads.h"

namespace kaz {

KazNewsContext::KazNewsContext(const std::shared_ptr<KazCampaign>& campaign, KazHubLink hub) : hub(std::move(hub)) {
    if (!campaign) return;
    // Set before the loop below, since each button receives NewsId when built.
    NewsId = campaign->campaignid.value_or("");
    if (const auto& news = campaign->newsData) {
        for (const auto& cta : news->callToActions)
            Ctas.Add(std::make_shared<CallToActionContext>(cta, NewsId, this->hub));
        Title = news->title;
        Text = news->text;
        ImageUrl = news->image;
    }
    if (campaign->startTime >= 1)
        ReleaseDate = pryl::TextFormat::FormatDateTime(pryl::LocaHelper::Culture(), campaign->startTime, "d");
}

}  // namespace kaz
