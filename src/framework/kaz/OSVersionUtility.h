#pragma once
// The operating system's version number as the network's tracking sends it.
#include <string>
#include <string_view>

namespace kaz {

class OSVersionUtility {
public:
    // The first dotted number (digits, then one or more "." and digits) in the
    // platform's operating-system description; "1" when there is none.
    static std::string GetOSVersionNumber();
    static std::string GetOSVersionNumber(std::string_view description);
};

}  // namespace kaz
