#pragma once
// An animation controller. Nothing animates here: the triggers fired and the
// parameters set are recorded, in order.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/OrderedMap.h"

namespace engine {

class Animator : public Component {
public:
    // A controller with no animation graph is not initialised; triggers are
    // then not set.
    bool Initialized = true;

    void SetTrigger(const std::string& name) { triggers.push_back(name); }
    void SetBool(const std::string& name, bool value) {
        bools.Set(name, value);
        boolWrites.push_back(name + "=" + (value ? "true" : "false"));
    }
    bool GetBool(const std::string& name) const { return bools.Get(name, false); }

    const std::vector<std::string>& Triggers() const { return triggers; }
    const std::vector<std::string>& BoolWrites() const { return boolWrites; }

    std::unique_ptr<Component> Clone() const override { return CloneOf(*this); }

private:
    std::vector<std::string> triggers;
    OrderedMap<std::string, bool> bools;
    std::vector<std::string> boolWrites;
};

}  // namespace engine
