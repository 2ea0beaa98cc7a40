#pragma once
// Bends the text of the label on its object along a curve: each visible
// character is raised by the curve's value at its place along the text
// (times CurveScale) and turned to follow the curve's slope there. The label's
// mesh is bent again only when the label, its text, the scale or the curve's
// key values changed (key times and tangents are not compared).
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"

namespace engine {
class TextLabel;
}

namespace pryl {

class CurvedLabel : public engine::Component {
public:
    // Keys (0, 0), (0.5, 1), (1, 0) with flat tangents: an arch.
    engine::AnimationCurve VertexCurve{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};
    float CurveScale = 1;

    void Awake() override;
    void Update(float deltaTime) override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

    // Same number of keys and the same key values.
    static bool SameValues(const engine::AnimationCurve& a, const engine::AnimationCurve& b);

private:
    void remember();
    void bend();

    engine::TextLabel* label = nullptr;
    std::string lastText;
    engine::AnimationCurve lastCurve;
    float lastScale = 1;
};

}  // namespace pryl
