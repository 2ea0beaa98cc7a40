#pragma once
// Each time its object is switched on, switches Target off for 0.2 s and on
// again, so that a component which sizes itself when switched on does so
// once the rest of the scene stands.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace pryl {

class ComponentStartRefresh : public engine::Component {
public:
    engine::Component* Target = nullptr;

    void Start() override;
    void OnEnable() override;

    std::unique_ptr<engine::Component> Clone() const override { return engine::CloneOf(*this); }

private:
    engine::Routine refresh();
};

}  // namespace pryl
