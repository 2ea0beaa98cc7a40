#pragma once
// Tints an image by a bound number: the colour of Gradient at the number's
// place between MinValue and MaxValue. When the two are equal the range is a
// step: below it the gradient's start, from it on its end.
#include "engine/Gradient.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class Image;
}

namespace pryl {

class ImageGradientProgressSetter : public engine::binding::ValueSetter<double> {
public:
    // The image; the one on this object when unset.
    engine::Image* Target = nullptr;
    double MinValue = 0;
    double MaxValue = 1;
    engine::Gradient Gradient;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const double& value) override;
};

}  // namespace pryl
