#pragma once
// The part of the scene that a view binds to one screen model: setting the
// model here is what "binds" it. Holds the model shared, so a view never
// outlives the model it shows.
#include <memory>
#include <utility>

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/binding/Context.h"

namespace pryl {

class ContextHolder : public engine::Component {
public:
    const std::shared_ptr<engine::binding::Context>& Context() const { return context; }
    // Raised after the bound model changed (also to none).
    engine::Signal<> ContextChanged;

    void SetContext(std::shared_ptr<engine::binding::Context> value) {
        if (value == context) return;
        context = std::move(value);
        ContextChanged.Emit();
    }

private:
    std::shared_ptr<engine::binding::Context> context;
};

}  // namespace pryl
