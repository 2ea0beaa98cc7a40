#pragma once
// Whenever its object gets another parent, its rectangle's size delta
// becomes (0, 0): it fills its anchors inside the new parent.
#include "engine/Component.h"

namespace pryl {

class FillRectParentResetter : public engine::Component {
public:
    void OnTransformParentChanged() override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }
};

}  // namespace pryl
