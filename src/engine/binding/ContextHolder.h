#pragma once
// The part of the scene that gives a scene object (and the bound components
// below it) one screen model: setting the model here is what "binds" it.
// Holds the model shared, so a view never outlives the model it shows. The
// path tells where the model was taken from ("Quests.3" for an item of a
// bound list; empty when it was given directly).
#include <memory>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/binding/Context.h"

namespace engine::binding {

class ContextHolder : public engine::Component {
public:
    ContextHolder() = default;

    const std::shared_ptr<binding::Context>& Context() const { return context; }
    const std::string& Path() const { return path; }
    // Raised after the bound model changed (also to none).
    engine::Signal<> ContextChanged;

    void SetContext(std::shared_ptr<binding::Context> value) { SetContext(std::move(value), path); }
    void SetContext(std::shared_ptr<binding::Context> value, std::string newPath) {
        path = std::move(newPath);
        if (value == context) return;
        context = std::move(value);
        ContextChanged.Emit();
    }

    // A copy starts without a model.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ContextHolder>(); }

private:
    std::shared_ptr<binding::Context> context;
    std::string path;
};

}  // namespace engine::binding
