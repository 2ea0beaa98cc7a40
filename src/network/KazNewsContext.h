#pragma once
// One news item of the hub's news tab: the title, text and picture of a news
// campaign's payload, its release date (the UTC day of its start, in the
// display culture's short date; unset for a start before 1) and its
// call-to-action buttons. The texts are the server's, shown as data.
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Collection.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "network/CallToActionContext.h"
#include "network/KazHubLink.h"

namespace kaz {

struct KazCampaign;

class KazNewsContext : public pryl::UpdatedContext {
public:
    KazNewsContext(const std::shared_ptr<KazCampaign>& campaign, KazHubLink hub);

    engine::binding::Property<std::optional<std::string>> Title{this, "Title"};
    engine::binding::Property<std::optional<std::string>> Text{this, "Text"};
    engine::binding::Property<std::optional<std::string>> ImageUrl{this, "ImageUrl"};
    engine::binding::Property<std::optional<std::string>> ReleaseDate{this, "ReleaseDate"};
    engine::binding::Collection<std::shared_ptr<CallToActionContext>> Ctas{this, "Ctas"};

    // The campaign's id; empty when it has none.
    std::string NewsId;

    void Update(float) override {}

private:
    KazHubLink hub;
};

}  // namespace kaz
