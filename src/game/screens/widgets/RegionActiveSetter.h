#pragma once
// Shows the child of the region view named after the bound region.
#include "game/screens/RegionContext.h"
#include "game/screens/widgets/ChildrenByIdActiveSetter.h"

namespace qel::display {

class RegionActiveSetter : public ChildrenByIdActiveSetter {
public:
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<RegionActiveSetter>();
        copy->Holder = Holder;
        return copy;
    }

protected:
    std::optional<std::string> IdOf(const engine::binding::Context& model) const override {
        if (const auto* region = dynamic_cast<const RegionContext*>(&model)) return region->RegionId.Get();
        return std::nullopt;
    }
};

}  // namespace qel::display
