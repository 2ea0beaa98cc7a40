/*
 * Keeps the inverted copy beside the material it was made from, so a different handle from the
 * base class triggers a new copy.
 */
#include "widgets/UIInvertMask.h"

#include <memory>

namespace pryl {

engine::MaterialHandle UIInvertMask::MaterialForRendering() const {
    engine::MaterialHandle usual = engine::Image::MaterialForRendering();
    if (!inverted || usual != base) {
        base = usual;
        inverted = usual ? usual->Copy() : std::make_shared<engine::Material>();
        inverted->SetFloat(StencilComparison, NotEqual);
    }
    return inverted;
}

}  // namespace pryl
