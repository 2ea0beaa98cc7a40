/*
 * Writes each bound value, narrowed to float and otherwise unchanged, into Target's fill amount;
 * while Target is null a change has no effect.
 */
#pragma once
// Fills an image by a bound progress.
#include "engine/Image.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class ImageProgressSetter : public engine::binding::ValueSetter<double> {
public:
    engine::Image* Target = nullptr;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const double& value) override {
        if (Target) Target->FillAmount = static_cast<float>(value);
    }
};

}  // namespace qel::display
