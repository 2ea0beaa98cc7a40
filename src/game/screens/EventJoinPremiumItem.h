#pragma once
// One item of an event start pack, as the join popup lists it: the
// resource's name and image and how many the pack gives. Nothing ticks it.
#include <cstdint>
#include <string>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class EventJoinPremiumItem : public pryl::UpdatedContext {
public:
    EventJoinPremiumItem(const std::string& resourceId, std::int32_t amount);

    engine::binding::Property<std::string> Name{this, "Name"};
    engine::binding::Property<std::string> Image{this, "Image"};
    engine::binding::Property<std::int32_t> Amount{this, "Amount", 0};

    void Update(float) override {}
};

}  // namespace qel::display
