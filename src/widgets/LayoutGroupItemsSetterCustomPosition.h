#pragma once
// A pooled list over a layout group that keeps one object (a "more" button)
// after its items: FollowingObject becomes the last child of its parent after
// every created item. It asks for no layout rebuild.
#include "engine/LayoutGroup.h"
#include "widgets/PooledItemsSetter.h"

namespace pryl {

class LayoutGroupItemsSetterCustomPosition : public PooledItemsSetter<engine::LayoutGroup> {
public:
    engine::GameObject* FollowingObject = nullptr;

protected:
    void OnAfterItemCreated(const std::shared_ptr<engine::binding::Context>& itemContext,
                            engine::GameObject& itemObject) override;
};

}  // namespace pryl
