#pragma once
// An image drawn only outside a mask: it draws with a copy of its usual
// material whose stencil comparison is "not equal" (6), so it shows only
// where the mask has not marked the stencil. The copy is made when first
// drawn and again whenever the usual material changes; it lives as long as
// the image.
#include "engine/Image.h"
#include "engine/Material.h"

namespace pryl {

class UIInvertMask : public engine::Image {
public:
    static constexpr const char* StencilComparison = "_StencilComp";
    static constexpr float NotEqual = 6;

    UIInvertMask() = default;
    // A copy makes its own drawing material.
    UIInvertMask(const UIInvertMask& o) : engine::Image(o) {}

    engine::MaterialHandle MaterialForRendering() const override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

private:
    mutable engine::MaterialHandle base;
    mutable engine::MaterialHandle inverted;
};

}  // namespace pryl
