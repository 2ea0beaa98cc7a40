#include "widgets/ScrollBarPositionSetter.h"

#include "engine/GameObject.h"
#include "engine/Scrollbar.h"

namespace pryl {

void ScrollBarPositionSetter::OnValueChanged(const float& position) {
    if (!(position >= 0)) return;  // not a number counts as negative
    if (auto* bar = Target ? Target : gameObject().GetComponent<engine::Scrollbar>()) bar->Value = position;
}

}  // namespace pryl
