#pragma once
// One news item of the hub's news tab: the title, text and picture of a news
// campaign's payload. The texts are the server's, shown as data.
//
// Least form of the item: its call-to-action buttons come with the news
// screens; the news id is kept for their engagement reports.
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "network/KazHubLink.h"

namespace kaz {

struct KazCampaign;

class KazNewsContext : public pryl::UpdatedContext {
public:
    KazNewsContext(const std::shared_ptr<KazCampaign>& campaign, KazHubLink hub);

    engine::binding::Property<std::optional<std::string>> Title{this, "Title"};
    engine::binding::Property<std::optional<std::string>> Text{this, "Text"};
    engine::binding::Property<std::optional<std::string>> ImageUrl{this, "ImageUrl"};

    // The campaign's id; empty when it has none.
    std::string NewsId;

    void Update(float) override {}

private:
    KazHubLink hub;
};

}  // namespace kaz
