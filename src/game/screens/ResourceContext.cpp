#include "game/screens/ResourceContext.h"

#include <cmath>
#include <limits>

namespace qel::display {

namespace {
// Property<double> compares by value, so a NaN would notify on every write.
bool differs(double a, double b) { return !(a == b) && !(std::isnan(a) && std::isnan(b)); }
}  // namespace

ResourceContext::ResourceContext(std::string icon, std::string name, double amount, double maxAmount,
                                 std::optional<qel::display::Color> color, bool instantlyDisable)
    : baseAmount(amount) {
    Icon = std::move(icon);
    Amount = amount;
    MaxAmount = maxAmount;
    Name = std::move(name);
    // An undefined quotient is kept as it comes out; the first Update clears it.
    Percent = amount / maxAmount;
    AmountMultiplier = 1.0;
    Color = color.value_or(qel::display::Color{});
    InstantlyDisable = instantlyDisable;
    updateDisplayed();
}

void ResourceContext::Update(float) {
    const double percent = Amount.Get() / MaxAmount.Get();
    const double shown = std::isnan(percent) ? 0.0 : percent;
    if (differs(Percent.Get(), shown)) Percent = shown;
    const double amount = AmountMultiplier.Get() * baseAmount;
    if (differs(Amount.Get(), amount)) Amount = amount;
    updateDisplayed();
}

void ResourceContext::updateDisplayed() {
    IconIsDisplayed = !Icon.Get().empty();
    AmountIsDisplayed = Amount.Get() != -std::numeric_limits<double>::infinity();
    NameIsDisplayed = !Name.Get().empty();
    PercentIsDisplayed = Percent.Get() != -1.0;
}

}  // namespace qel::display
