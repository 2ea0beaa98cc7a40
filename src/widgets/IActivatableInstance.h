#pragma once
// A component of a pooled object that must stop or restart work of its own
// when its object is parked or handed out again: the pool manager tells the
// first such component in the copy or below it, true when it hands the copy
// out and false when it parks it.
namespace pryl {

class IActivatableInstance {
public:
    virtual ~IActivatableInstance() = default;
    virtual void SetActive(bool active) = 0;
};

}  // namespace pryl
