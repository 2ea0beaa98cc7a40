/*
 * Maps a bound number linearly to a position on a gradient and writes the colour into the image's
 * tint.
 */
#include "widgets/ImageGradientProgressSetter.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Image.h"

namespace pryl {

void ImageGradientProgressSetter::OnValueChanged(const double& value) {
    engine::Image* image = Target ? Target : gameObject().GetComponent<engine::Image>();
    if (!image || std::isnan(value)) return;
    const double span = MaxValue - MinValue;
    // Between 0 and 50, a value of 20 gives 0.4.
    const double t = span != 0 ? (value - MinValue) / span : (value < MinValue ? 0.0 : 1.0);
    image->Tint = Gradient.Evaluate(static_cast<float>(t));
}

}  // namespace pryl
