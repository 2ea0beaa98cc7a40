#pragma once
// Whether a Global Privacy Platform string asks to respect "do not sell" for
// the US national section. The string comes from outside (the consent SDK's
// preferences): anything malformed simply answers false.
#include <optional>
#include <string>

namespace pryl {

class GppDecoder {
public:
    // The id of the US national section in the section list.
    static constexpr const char* UsNationalSectionId = "7";

    // sectionIds: the comma-separated section ids of the string's header;
    // gppString: "header~section~section...". True when the US national
    // section's sale opt-out notice or opt-out field (byte 2, bits 7-6 or
    // 5-4) holds the value 1.
    static bool ShouldRespectDoNotSell(const std::optional<std::string>& sectionIds,
                                       const std::optional<std::string>& gppString);
};

}  // namespace pryl
