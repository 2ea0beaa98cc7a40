#include "framework/CalcUtils.h"

#include <climits>
#include <cmath>

#include "framework/LocaHelper.h"
#include "framework/TextFormat.h"

namespace pryl {

namespace {

// Suffix per thousand-group count.
const char* const units[] = {"", "K", "M", "B", "T"};

// floor(ln(value) / ln(10)) as an integer. The ratio of natural logarithms lies
// just below the integer for exact powers of ten (1000 gives 2, 10^6 gives 5).
// A negative value (no logarithm) gives 0; zero and infinite values give the
// smallest integer, so they are written without a suffix.
int DecimalExponent(double value) {
    double e = std::floor(std::log(value) / std::log(10.0));
    if (std::isnan(e)) return 0;
    if (std::isinf(e)) return INT_MIN;
    return static_cast<int>(e);
}

// floor(v x 100) / 100, leaving values whose scaled form does not fit a double.
double CutTwoDecimals(double v) {
    double scaled = v * 100;
    if (!std::isfinite(scaled)) return v;
    return std::floor(scaled) / 100;
}

}  // namespace

float CalcUtils::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

std::string CalcUtils::FormatNumber(double value, bool isMoney, bool noExtraRounding) {
    const int e = DecimalExponent(value);
    std::string suffix;
    double v = value;
    if (e >= 3) {
        const int g = e / 3;
        if (g < 5) {
            suffix = units[g];
        } else {
            suffix.push_back('e');
            suffix += std::to_string(3 * g);
        }
        v = value / std::pow(10.0, 3 * g);
    }
    if (!noExtraRounding) v = CutTwoDecimals(v);
    std::string text = isMoney ? "$" : "";
    text += TextFormat::FormatNumber(LocaHelper::Culture(), v, "0.##");
    text += suffix;
    return text;
}

}  // namespace pryl
