/*
 * Finds the US national section of a privacy string by its place in the id list, decodes it and
 * tests two bit pairs of its third byte.
 */
#include "platform/GppDecoder.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/Codecs.h"
#include "engine/Text.h"

namespace pryl {

namespace {

}  // namespace

bool GppDecoder::ShouldRespectDoNotSell(const std::optional<std::string>& sectionIds,
                                        const std::optional<std::string>& gppString) {
    if (!sectionIds || sectionIds->empty() || !gppString || gppString->empty()) return false;
    const auto ids = engine::SplitView(*sectionIds, ',');
    std::size_t index = ids.size();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == UsNationalSectionId) {
            index = i;
            break;
        }
    }
    if (index == ids.size()) return false;
    // With the ids "2,7" index is 1, and the header in front moves the section to element 2.
    const auto sections = engine::SplitView(*gppString, '~');
    // Element 0 is the header.
    if (index + 1 >= sections.size()) return false;

    std::string section(sections[index + 1]);
    // Maps the URL-safe Base64 alphabet to the standard one before the padding to a multiple of
    // four.
    for (auto& c : section) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
    }
    while (section.size() % 4 != 0) section += '=';
    const auto bytes = engine::Base64Decode(section);
    if (!bytes || bytes->size() < 3) return false;
    // "AABA" decodes to the bytes 0, 0 and 0x40; bits 7-6 then hold 1, so the answer is true.
    const auto b = static_cast<unsigned char>((*bytes)[2]);
    return ((b >> 6) & 0x3) == 1 || ((b >> 4) & 0x3) == 1;
}

}  // namespace pryl
