#pragma once
// The hub's news list: one item per news campaign that has started, in list
// order, and the count of unread ones (started after the time the news tab
// was last opened, the setting "KAZ_NEWS_READ_TIME" in Unix seconds of the
// campaign clock). The count falls to 0 only when the tab opens
// (OnNewsOpened), which also reports every listed id as shown.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/binding/Collection.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "network/KazHubLink.h"
#include "network/KazNewsContext.h"

namespace kaz {

struct KazCampaign;

class KazNewsCollectionContext : public pryl::UpdatedContext {
public:
    using Campaigns = std::vector<std::shared_ptr<KazCampaign>>;

    KazNewsCollectionContext(const Campaigns& campaigns, KazHubLink hub);

    engine::binding::Collection<std::shared_ptr<KazNewsContext>> News{this, "News"};
    engine::binding::Property<int> NewsUnread{this, "NewsUnread", 0};
    // The unread badge.
    engine::binding::Property<bool> DisplayNotification{this, "DisplayNotification", false};

    // The stored read time; 0 when absent or not a whole number.
    static std::int64_t ReadTime();

    void OnNewsOpened();
    void Update(float elapsed) override;

private:
    KazHubLink hub;
};

}  // namespace kaz
