/*
 * Shows or hides an image through its tint's alpha as the bound sprite comes and goes.
 */
#include "widgets/ImageSpriteSetter.h"

#include "engine/GameObject.h"
#include "engine/Image.h"

namespace pryl {

void ImageSpriteSetter::OnValueChanged(const engine::SpriteHandle& sprite) {
    engine::Image* image = Target ? Target : gameObject().GetComponent<engine::Image>();
    if (!image) return;
    image->Picture = sprite;
    // An alpha already 0 is not stored, or a second empty sprite would overwrite the remembered
    // one.
    if (!sprite && image->Tint.a != 0) {
        alpha = image->Tint.a;
        image->Tint.a = 0;
    } else if (sprite && image->Tint.a != alpha) {
        image->Tint.a = alpha;
    }
}

}  // namespace pryl
