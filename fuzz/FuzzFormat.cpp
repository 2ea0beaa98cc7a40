// The text and number formatters: composite formats and specifiers from
// outside text (localisation tables, remote configuration), numbers from any
// bit pattern, and the number readers of the runtime's rules.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Numerics.h"
#include "framework/CalcUtils.h"
#include "framework/CultureInfo.h"
#include "framework/LocaHelper.h"
#include "framework/TextFormat.h"

namespace {

// Cuts a value off the front of the text. The bytes are copied because they may not be aligned for
// T. If too few are left, the result is zero and the text stays as it was, so a smaller type can
// still be taken next.
template <class T>
T Take(std::string_view& text) {
    T value{};
    if (text.size() >= sizeof(T)) {
        std::memcpy(&value, text.data(), sizeof(T));
        text.remove_prefix(sizeof(T));
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Init();
    auto text = fuzzsupport::Text(data, size);
    const auto selector = fuzzsupport::TakeSelector(text);
    // The order of these three reads fixes the input's layout: one selector byte, eight for the
    // double, eight for the integer, one for the small number, then the text. A 20-byte input
    // leaves two bytes of text.
    const double number = Take<double>(text);
    const std::int64_t whole = Take<std::int64_t>(text);
    const int small = static_cast<int>(Take<std::int8_t>(text));
    // This bit lies outside the three that choose the case, so cases 0 to 2 run under either
    // culture. The higher bits serve as flags: selector 27 is 16 + 8 + 3, which means case 3 with
    // its first flag on and its second off.
    const pryl::CultureInfo& culture = (selector & 8) ? pryl::CultureInfo::English() : pryl::CultureInfo::Invariant();

    switch (selector % 8) {
        case 0: {
            // The arguments cover a double, an integer, a string and a bool. The remaining text is
            // both the format and the string argument.
            const std::vector<pryl::FormatArg> args = {pryl::FormatArg(number), pryl::FormatArg(whole),
                                                       pryl::FormatArg(std::string(text)), pryl::FormatArg(true)};
            (void)pryl::TextFormat::TryFormat(culture, text, args);
            break;
        }
        case 1:
            (void)pryl::TextFormat::TryFormatValue(culture, pryl::FormatArg(number), text);
            (void)pryl::TextFormat::TryFormatValue(culture, pryl::FormatArg(whole), text);
            (void)pryl::TextFormat::FormatNumber(culture, number, text);
            break;
        case 2: (void)pryl::TextFormat::FormatDateTime(culture, whole, text); break;
        // The small number came from one signed byte, so it runs from -128 to 127, and its quarter
        // from -32 to 31; negative digit settings are therefore tried too.
        case 3:
            (void)pryl::CalcUtils::FormatNumber(number, selector & 16, selector & 32);
            (void)pryl::LocaHelper::AsTextNumberString(number, selector & 16, small, small / 4, selector & 32);
            break;
        case 4:
            // The same number goes through each of the three systems. The calls after the loop
            // narrow the 64-bit integer to int, which keeps its low 32 bits: 4294967297 becomes 1.
            for (auto system : {pryl::LocaHelper::ExponentSystem::scientific, pryl::LocaHelper::ExponentSystem::alphabetic,
                                pryl::LocaHelper::ExponentSystem::generic})
                (void)pryl::LocaHelper::AsExponentialString(number, selector & 16, system, selector & 32, small, 2,
                                                            selector & 64, selector & 128);
            (void)pryl::LocaHelper::GetExpAsString(static_cast<int>(whole), pryl::LocaHelper::ExponentSystem::alphabetic);
            (void)pryl::LocaHelper::DecToChars(static_cast<int>(whole));
            (void)pryl::LocaHelper::DecToGeneric(static_cast<int>(whole));
            break;
        case 5:
            (void)pryl::LocaHelper::AsTimeString(static_cast<float>(number), selector & 16, selector & 32, selector & 64);
            break;
        // Remainders 6 and 7 both land here. The results are not read, since only the parsing
        // itself is being exercised.
        default: {
            double d;
            std::int32_t i32;
            std::int64_t i64;
            std::uint64_t u64;
            (void)engine::num::TryParseInvariant(text, d);
            (void)engine::num::TryParseInt32(text, i32);
            (void)engine::num::TryParseInt64(text, i64);
            (void)engine::num::TryParseUInt64(text, u64);
            (void)pryl::LocaHelper::languageToISO(text);
            break;
        }
    }
    return 0;
}
