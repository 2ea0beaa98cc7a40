/*
 * Builds the news list and its unread count once, from the campaigns passed to the constructor,
 * and then lets the count drive the badge on each update until the tab opens. A campaign that
 * starts after construction is not added here.
 */
#include "network/KazNewsCollectionContext.h"

#include <charconv>
#include <string>

#include "engine/Settings.h"
#include "framework/PrylMain.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazCampaignPayloads.h"
#include "framework/kaz/KazManager.h"

namespace kaz {

std::int64_t KazNewsCollectionContext::ReadTime() {
    const std::string text = engine::Settings::Main().GetString(KazNews::VESKHUB_NEWS_TIME_READ, "");
    std::int64_t value = 0;
    // The whole text must parse: "1700x" stops before the end and gives 0, as does an out-of-range
    // number. With 0, each listed item with a positive start counts as unread.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

KazNewsCollectionContext::KazNewsCollectionContext(const Campaigns& campaigns, KazHubLink hub) : hub(std::move(hub)) {
    const std::int64_t readTime = ReadTime();
    const std::int64_t now = KazCampaign::Now();
    int unread = 0;
    for (const auto& campaign : campaigns) {
        if (!campaign || !campaign->IsNews() || !campaign->HasStarted(now)) continue;
        News.Add(std::make_shared<KazNewsContext>(campaign, this->hub));
        if (readTime < campaign->startTime) ++unread;
    }
    NewsUnread = unread;
}

void KazNewsCollectionContext::Update(float) { DisplayNotification = NewsUnread.Get() > 0; }

void KazNewsCollectionContext::OnNewsOpened() {
    // With nothing unread, an opening is not reported.
    if (NewsUnread.Get() <= 0) return;
    NewsUnread = 0;
    std::vector<std::string> ids;
    for (const auto& item : News) ids.push_back(item ? item->NewsId : std::string());
    auto* main = pryl::PrylMain<>::Instance();
    if (auto* network = main ? main->KazManager() : nullptr)
        network->TrackEngagementEvent(EngagementTrackingType::news_shown, ids);
}

}  // namespace kaz
