#pragma once
// The money text every counter shows: a bound number rounded to RoundDigits
// decimals (halves to even) or down to a whole one, written short with
// thousand suffixes ("$1.23K"), with the bound image as a sprite tag before
// it, after it, or both. Only a new number is written again; a language
// switch drops the text, so it is written in the new culture. Every change is
// announced as nothing, then the text, so views always see a change.
#include <any>
#include <limits>
#include <optional>
#include <string>

#include "engine/binding/Binding.h"
#include "engine/binding/BindingWatch.h"
#include "engine/binding/DataProvider.h"

namespace qel::display {

class QelMoneySetter : public engine::binding::DataProvider {
public:
    QelMoneySetter() = default;
    QelMoneySetter(const QelMoneySetter& o);

    engine::binding::Binding Number;
    engine::binding::Binding Image;
    bool IsMoney = true;
    int RoundDigits = 2;
    bool Floor = false;
    bool ExtraRounding = true;
    bool ImageInFront = false;
    bool ImageInBack = false;

    // The number as the counter shows it (the host's text screen writes
    // money with it too).
    static std::string FormatMoney(double number, bool isMoney = true, int roundDigits = 2, bool floor = false,
                                   bool extraRounding = true);

    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    // Publishes nothing, then the text.
    void UpdateValue();

    std::unique_ptr<Component> Clone() const override { return engine::CloneOf(*this); }

protected:
    std::any CurrentValue() const override;

private:
    std::string spriteTag() const;

    engine::binding::BindingWatch numberWatch;
    engine::binding::BindingWatch imageWatch;
    std::string currentLanguage;
    mutable double currentNumber = std::numeric_limits<double>::max();
    mutable std::string currentText;
};

}  // namespace qel::display
