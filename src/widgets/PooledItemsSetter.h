#pragma once
// A pooled item list whose items go under the object of Target, a component
// of type T (as a rule a layout group). See PooledItemsSetterBase.
#include "widgets/PooledItemsSetterBase.h"

namespace pryl {

template <class T>
class PooledItemsSetter : public PooledItemsSetterBase {
public:
    T* Target = nullptr;

protected:
    engine::Component* TargetComponent() const override { return Target; }
};

}  // namespace pryl
