#pragma once
// A fixed set of floating-text copies of one template, made at scene start
// and parked at OFFSCREEN under the pool. Pops give the oldest free copy, or
// nothing when all are out; the pool never grows. A copy pushed back while
// it is free already is not parked twice.
#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {
class GameObject;
}

namespace pryl {

class TextPool : public engine::Component {
public:
    static constexpr engine::Vector3 OFFSCREEN{10000, 10000, 10000};

    int NumInstances = 20;
    engine::GameObject* Template = nullptr;

    void Start() override;

    engine::GameObject* PopInstance();
    void PushInstance(engine::GameObject* copy);
    // The number of copies the pool made.
    int GetActiveInstancesCount() const { return static_cast<int>(all.size()); }
    int FreeCount() const { return static_cast<int>(free.size()); }

private:
    std::vector<engine::GameObject*> all;
    std::deque<engine::GameObject*> free;
};

}  // namespace pryl
