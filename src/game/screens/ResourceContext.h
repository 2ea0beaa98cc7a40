#pragma once
// An icon with an optional name, amount and percentage: the income rows of
// the offline-earnings popup and the currency feedback of the building panel.
//
// An amount of minus infinity hides the amount, a percentage of -1 hides the
// percentage, an empty icon or name hides it. The amount shown is the base
// amount times AmountMultiplier (1 unless a screen changes it).
#include <optional>
#include <string>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "game/screens/Color.h"

namespace qel::display {

class ResourceContext : public pryl::UpdatedContext {
public:
    ResourceContext(std::string icon, std::string name, double amount, double maxAmount,
                    std::optional<qel::display::Color> color = std::nullopt, bool instantlyDisable = false);

    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Property<std::string> Name{this, "Name"};
    engine::binding::Property<double> Amount{this, "Amount", 0.0};
    engine::binding::Property<double> MaxAmount{this, "MaxAmount", 0.0};
    engine::binding::Property<double> Percent{this, "Percent", 0.0};
    engine::binding::Property<double> Change{this, "Change", 0.0};
    engine::binding::Property<qel::display::Color> Color{this, "Color"};
    engine::binding::Property<bool> Enough{this, "Enough", false};
    engine::binding::Property<double> AmountMultiplier{this, "AmountMultiplier", 1.0};
    engine::binding::Property<bool> IconIsDisplayed{this, "IconIsDisplayed", false};
    engine::binding::Property<bool> NameIsDisplayed{this, "NameIsDisplayed", false};
    engine::binding::Property<bool> AmountIsDisplayed{this, "AmountIsDisplayed", false};
    engine::binding::Property<bool> PercentIsDisplayed{this, "PercentIsDisplayed", false};
    engine::binding::Property<bool> ChangeIsDisplayed{this, "ChangeIsDisplayed", false};
    engine::binding::Property<bool> InstantlyDisable{this, "InstantlyDisable", false};

    void SetBaseAmount(double amount) { baseAmount = amount; }
    void Update(float elapsed) override;

private:
    void updateDisplayed();

    double baseAmount = 0;
};

}  // namespace qel::display
