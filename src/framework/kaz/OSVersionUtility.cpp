/*
 * Extracts the version number from the current environment's operating-system description.
 */
#include "framework/kaz/OSVersionUtility.h"

#include <regex>

#include "framework/kaz/KazEnvironment.h"

namespace kaz {

std::string OSVersionUtility::GetOSVersionNumber() {
    return GetOSVersionNumber(KazEnvironment::Current().OperatingSystemDescription());
}

std::string OSVersionUtility::GetOSVersionNumber(std::string_view description) {
    // At least one dot is required: "iOS 17.4.1" gives "17.4.1", but "Android 14" gives "1". Being
    // static, the pattern is built once.
    static const std::regex dotted(R"(\d+(\.\d+)+)");
    std::match_results<std::string_view::const_iterator> match;
    if (std::regex_search(description.begin(), description.end(), match, dotted)) return match.str(0);
    return "1";
}

}  // namespace kaz
