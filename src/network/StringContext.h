#pragma once
// The framework's one-text screen model: a bound Value set once.
#include <string>
#include <utility>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {

class StringContext : public UpdatedContext {
public:
    explicit StringContext(std::string value) { Value = std::move(value); }

    engine::binding::Property<std::string> Value{this, "Value"};

    void Update(float) override {}
};

}  // namespace pryl
