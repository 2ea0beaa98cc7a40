#pragma once
// The prestige popup. Least form: the prestige screen comes with prestige;
// this build never offers one (the prestige manager's CanPrestige is false).
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class PrestigeContext : public pryl::UpdatedContext {
public:
    engine::binding::Property<bool> CanPrestige{this, "CanPrestige", false};

    void Update(float elapsed) override;
};

}  // namespace qel::display
