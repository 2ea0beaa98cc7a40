#pragma once
// One input or output product of a factory row: the per-cycle amount at the
// factory's level, the sell price with the world currency's bonuses and the
// shortage marker (input rows whose product the zone lacks). A tap opens the
// product information popup.
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "game/screens/ProductContext.h"

namespace qel::display {

class FactoryContext;

class FactoryProductContext : public ProductContext {
public:
    static constexpr float toolTipTimerStart = 2.0f;

    // parentContext owns the row and must outlive it.
    FactoryProductContext(std::string productId, double amount, bool isInput, FactoryContext* parentContext);

    // ---- bound, in declaration order (after the product row's) -----------------
    // The per-cycle amount of the design (level 1).
    engine::binding::Property<double> BaseValue{this, "BaseValue", 0.0};
    engine::binding::Property<double> BoostedSellValue{this, "BoostedSellValue", 0.0};
    engine::binding::Property<bool> ToolTipDisplayed{this, "ToolTipDisplayed", false};
    engine::binding::Property<bool> ShortageDisplayed{this, "ShortageDisplayed", false};

    engine::binding::Command OnToolTipCommand{this, "OnToolTip", [this] { OnToolTip(); }};

    void Update(float elapsed) override;
    void OnToolTip();

    bool IsInput() const { return isInput; }

private:
    FactoryContext* parentContext;
    bool isInput;
    float toolTipTimer = 2.1f;
};

}  // namespace qel::display
