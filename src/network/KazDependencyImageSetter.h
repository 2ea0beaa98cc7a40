#pragma once
// Shows one of two pictures by a bound flag: TargetImage shows TrueImage
// for true and FalseImage for false, on every change. Pictures are sprite
// paths on this build (the view draws them by name).
#include <string>

#include "engine/binding/ValueSetter.h"

namespace kaz {

class KazDependencyImageSetter : public engine::binding::ValueSetter<bool> {
public:
    std::string TrueImage;
    std::string FalseImage;
    // The sprite the target image shows now.
    std::string TargetImage;

protected:
    void OnValueChanged(const bool& value) override { TargetImage = value ? TrueImage : FalseImage; }
};

}  // namespace kaz
