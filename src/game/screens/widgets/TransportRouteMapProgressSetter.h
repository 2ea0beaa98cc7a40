#pragma once
// Draws a transport route's progress on its line: the shader value
// "_Progress" of the line graphic's material (the graphic on its object or
// above it) becomes the curve of the bound progress. The first change only
// finds the line and sets 0; a line that is not there yet is looked for again
// at the next change.
#include "engine/AnimationCurve.h"
#include "engine/Material.h"
#include "engine/binding/ValueSetter.h"

namespace qel::display {

class TransportRouteMapProgressSetter : public engine::binding::ValueSetter<double> {
public:
    static constexpr const char* ProgressKey = "_Progress";

    engine::AnimationCurve curve;

    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<TransportRouteMapProgressSetter>(*this);
        copy->material = nullptr;
        return copy;
    }

protected:
    void OnValueChanged(const double& value) override;

private:
    engine::MaterialHandle material;
};

}  // namespace qel::display
