#pragma once
// Removes the image of its object when the scene starts.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

namespace qel::display {

class RemoveImage : public engine::Component {
public:
    void Start() override {
        if (auto* image = gameObject().GetComponent<engine::Image>()) gameObject().DestroyComponent(*image);
    }

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }
};

}  // namespace qel::display
