#pragma once
// Gives a bound number as a short big-number text ("$12.3K", "1.5e12"): the
// number rounded to a whole one (halves to even, or down with Floor), then
// written with the exponent system of the choice; numbers below a million
// stay plain. Only a new rounded number is formatted again, so a counter that
// moves by fractions every frame costs one comparison. A language switch
// drops the text, so it is written again in the new language's culture.
//
// Every change of the number is announced as nothing, then the text: bound
// views always see a change, also when the text stays the same.
#include <any>
#include <limits>
#include <string>

#include "engine/binding/Binding.h"
#include "engine/binding/BindingWatch.h"
#include "engine/binding/DataProvider.h"
#include "framework/LocaHelper.h"

namespace pryl {

class MoneyStringFormatter : public engine::binding::DataProvider {
public:
    MoneyStringFormatter() = default;
    MoneyStringFormatter(const MoneyStringFormatter& o);

    engine::binding::Binding Number;
    LocaHelper::ExponentSystem ExponentSystem = LocaHelper::ExponentSystem::preferred;
    bool IsMoney = true;
    bool ForcePercent = false;
    bool Floor = false;
    int Digits = 1;

    // The text of a number with these settings (the host's text screen
    // writes numbers with it too).
    static std::string Format(double number, bool isMoney, LocaHelper::ExponentSystem exponentSystem,
                              bool forcePercent, bool floor, int digits);

    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    std::any CurrentValue() const override;

private:
    void forget() const { lastNumber = std::numeric_limits<double>::max(); }

    engine::binding::BindingWatch watch;
    std::string currentLanguage;
    mutable double lastNumber = std::numeric_limits<double>::max();
    mutable std::string lastText;
};

}  // namespace pryl
