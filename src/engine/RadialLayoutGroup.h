#pragma once
// Places its children on a circle of the given radius around its centre.
#include "engine/LayoutGroup.h"

namespace engine {

class RadialLayoutGroup : public LayoutGroup {
public:
    float Radius = 0;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
