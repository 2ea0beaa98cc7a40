#pragma once
// A scroll bar's position, 0 to 1.
#include "engine/Component.h"

namespace engine {

class Scrollbar : public Component {
public:
    float Value = 0;

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
