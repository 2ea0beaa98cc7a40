/*
 * The cached material separates two phases: while it is null, a change searches for the line's
 * graphic; after that, changes write the curve's value straight to the material.
 */
#include "game/screens/widgets/TransportRouteMapProgressSetter.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"

namespace qel::display {

void TransportRouteMapProgressSetter::OnValueChanged(const double& value) {
    if (!material) {
        auto* line = gameObject().GetComponentInParent<engine::Graphic>();
        if (line) material = line->GetMaterial();
        if (material) material->SetFloat(ProgressKey, 0);
        return;
    }
    material->SetFloat(ProgressKey, curve.Evaluate(static_cast<float>(value)));
}

}  // namespace qel::display
