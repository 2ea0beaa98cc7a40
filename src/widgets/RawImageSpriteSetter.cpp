/*
 * Shows the bound sprite's page on Target, or on this object's own raw image when Target is unset.
 */
#include "widgets/RawImageSpriteSetter.h"

#include "engine/GameObject.h"
#include "engine/RawImage.h"

namespace pryl {

void RawImageSpriteSetter::OnValueChanged(const engine::SpriteHandle& sprite) {
    engine::RawImage* image = Target ? Target : gameObject().GetComponent<engine::RawImage>();
    if (image) image->Picture = sprite ? sprite->Page : nullptr;
}

}  // namespace pryl
