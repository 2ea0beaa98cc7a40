#pragma once
// A rising floating text for each new bound product collection of a building
// (what it just made), from `pool`; the copy shows the collection.
#include <memory>

#include "engine/binding/Context.h"
#include "engine/binding/ValueSetter.h"

namespace pryl {

class TextPool;

class BuildingItemFeedback : public engine::binding::ValueSetter<std::shared_ptr<engine::binding::Context>> {
public:
    TextPool* pool = nullptr;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    void OnValueChanged(const std::shared_ptr<engine::binding::Context>& products) override;
};

}  // namespace pryl
