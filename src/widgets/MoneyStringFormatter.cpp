/*
 * Turns the watched number into text through a one-entry cache: CurrentValue rounds first,
 * compares with the last rounded number and calls Format only on a difference. Update and a
 * missing number empty that cache through forget.
 */
#include "widgets/MoneyStringFormatter.h"

#include <cmath>
#include <optional>

#include "engine/Localization.h"
#include "engine/Numerics.h"
#include "engine/binding/ValueConvert.h"

namespace pryl {

namespace {
// Thousand groups written in full before an exponent is used: below one million.
constexpr int PlainGroups = 2;

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; with floor, 2.9 gives 2.
double rounded(double number, bool floor) { return floor ? std::floor(number) : engine::num::RoundHalfEven(number); }
}  // namespace

// Copies the settings only; the watch, the language and the cached text belong to one instance.
MoneyStringFormatter::MoneyStringFormatter(const MoneyStringFormatter& o)
    : engine::binding::DataProvider(o),
      Number(o.Number),
      ExponentSystem(o.ExponentSystem),
      IsMoney(o.IsMoney),
      ForcePercent(o.ForcePercent),
      Floor(o.Floor),
      Digits(o.Digits) {}

std::string MoneyStringFormatter::Format(double number, bool isMoney, LocaHelper::ExponentSystem exponentSystem,
                                         bool forcePercent, bool floor, int digits) {
    // Rounds here for direct callers; a number CurrentValue has already rounded passes unchanged.
    return LocaHelper::AsExponentialString(rounded(number, floor), isMoney, exponentSystem, forcePercent, PlainGroups,
                                           digits, !floor, false);
}

void MoneyStringFormatter::Start() {
    currentLanguage = engine::Localization::Instance().CurrentLanguage();
    watch.Replaced = [this] { AnnounceNothingThenValue(); };
    if (Number.IsSet()) watch.Watch(*this, Number);
    AnnounceNothingThenValue();
}

void MoneyStringFormatter::Update(float) {
    const std::string& language = engine::Localization::Instance().CurrentLanguage();
    if (language == currentLanguage) return;
    currentLanguage = language;
    // The number is the same after a switch, so without this the cache would return the old
    // language's text.
    forget();
    AnnounceNothingThenValue();
}

void MoneyStringFormatter::OnDestroy() { watch.Stop(); }

std::any MoneyStringFormatter::CurrentValue() const {
    std::optional<double> number;
    if (watch.Watching() && watch.Resolved()) number = engine::binding::AsNumber(watch.Value());
    if (!number) {
        forget();
        return std::string();
    }
    const double n = rounded(*number, Floor);
    // 1500.2 followed by 1500.4 rounds to 1500 both times, and the second call returns the kept
    // text.
    if (n == lastNumber) return lastText;
    lastNumber = n;
    lastText = Format(n, IsMoney, ExponentSystem, ForcePercent, Floor, Digits);
    return lastText;
}

}  // namespace pryl
