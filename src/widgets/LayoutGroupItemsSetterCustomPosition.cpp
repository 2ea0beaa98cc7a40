/*
 * Moves the following object behind the items again after each creation; when none is set, the
 * order stays untouched.
 */
#include "widgets/LayoutGroupItemsSetterCustomPosition.h"

#include "engine/GameObject.h"

namespace pryl {

void LayoutGroupItemsSetterCustomPosition::OnAfterItemCreated(const std::shared_ptr<engine::binding::Context>&,
                                                              engine::GameObject&) {
    if (FollowingObject) FollowingObject->SetAsLastSibling();
}

}  // namespace pryl
