/*
 * Turns a watched number and an optional watched image into one string for the views. Start begins
 * the watches, and UpdateValue announces whenever the number binding is replaced or Update sees
 * another language. The text itself is made in CurrentValue, which keeps the last result in
 * mutable fields, so reading the value also updates that cache.
 */
#include "game/screens/widgets/QelMoneySetter.h"

#include <cmath>

#include "engine/Localization.h"
#include "engine/Numerics.h"
#include "engine/binding/ValueConvert.h"
#include "framework/CalcUtils.h"

namespace qel::display {

namespace {
// With floor set, roundDigits has no effect: -1.5 becomes -2. Otherwise 0.125 at two digits is a
// tie and goes to the even 0.12.
double roundedMoney(double number, int roundDigits, bool floor) {
    return floor ? std::floor(number) : engine::num::RoundHalfEven(number, roundDigits);
}
}  // namespace

// Copies the settings only; the watches, language and cached text start fresh, so a copy watches
// nothing until its own Start.
QelMoneySetter::QelMoneySetter(const QelMoneySetter& o)
    : engine::binding::DataProvider(o),
      Number(o.Number),
      Image(o.Image),
      IsMoney(o.IsMoney),
      RoundDigits(o.RoundDigits),
      Floor(o.Floor),
      ExtraRounding(o.ExtraRounding),
      ImageInFront(o.ImageInFront),
      ImageInBack(o.ImageInBack) {}

std::string QelMoneySetter::FormatMoney(double number, bool isMoney, int roundDigits, bool floor, bool extraRounding) {
    return pryl::CalcUtils::FormatNumber(roundedMoney(number, roundDigits, floor), isMoney, extraRounding);
}

void QelMoneySetter::Start() {
    currentLanguage = engine::Localization::Instance().CurrentLanguage();
    numberWatch.Replaced = [this] { UpdateValue(); };
    if (Number.IsSet()) numberWatch.Watch(*this, Number);
    if (Image.IsSet()) imageWatch.Watch(*this, Image);
    UpdateValue();
}

void QelMoneySetter::Update(float) {
    const std::string& language = engine::Localization::Instance().CurrentLanguage();
    if (language == currentLanguage) return;
    currentLanguage = language;
    // Makes the next comparison in CurrentValue fail; an unchanged number would otherwise return
    // the text of the old language.
    currentNumber = std::numeric_limits<double>::max();
    UpdateValue();
}

void QelMoneySetter::OnDestroy() {
    numberWatch.Stop();
    imageWatch.Stop();
}

void QelMoneySetter::UpdateValue() { AnnounceNothingThenValue(); }

std::string QelMoneySetter::spriteTag() const {
    std::string name;
    // An unresolved image, or one that does not convert to a string, still gives a tag, with an
    // empty name.
    if (imageWatch.Watching() && imageWatch.Resolved())
        name = engine::binding::As<std::string>(imageWatch.Value()).value_or(std::string());
    return "<sprite name=\"" + name + "\">";
}

std::any QelMoneySetter::CurrentValue() const {
    std::optional<double> number;
    if (numberWatch.Watching() && numberWatch.Resolved()) number = engine::binding::AsNumber(numberWatch.Value());
    // Without a usable number the text is empty and carries no sprite tag either, whatever the
    // image flags say.
    if (!number) return std::string();
    if (*number != currentNumber) {
        const double n = roundedMoney(*number, RoundDigits, Floor);
        currentNumber = n;  // later values are compared with what was shown
        currentText = pryl::CalcUtils::FormatNumber(n, IsMoney, ExtraRounding);
    }
    if (!ImageInFront && !ImageInBack) return currentText;
    const std::string tag = spriteTag();
    return (ImageInFront ? tag : std::string()) + currentText + (ImageInBack ? tag : std::string());
}

}  // namespace qel::display
