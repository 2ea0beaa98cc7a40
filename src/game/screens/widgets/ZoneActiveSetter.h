#pragma once
// Shows the child of the zone view named after the bound zone.
#include "game/screens/ZoneContext.h"
#include "game/screens/widgets/ChildrenByIdActiveSetter.h"

namespace qel::display {

class ZoneActiveSetter : public ChildrenByIdActiveSetter {
public:
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<ZoneActiveSetter>();
        copy->Holder = Holder;
        return copy;
    }

protected:
    std::optional<std::string> IdOf(const engine::binding::Context& model) const override {
        if (const auto* zone = dynamic_cast<const ZoneContext*>(&model)) return zone->ZoneId.Get();
        return std::nullopt;
    }
};

}  // namespace qel::display
