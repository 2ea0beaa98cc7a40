#pragma once
// The targets of the cross-promotion popup: the other game's store page and
// the maker's community server. The name is also the promotion's name in the
// data manager's records and the prefix of its analytics events.
#include <string_view>

namespace qel::display {

enum class PromotedSites : int { Brask = 0, Discord = 1 };

constexpr std::string_view PromotedSiteName(PromotedSites site) {
    return site == PromotedSites::Discord ? "Discord" : "Brask";
}

}  // namespace qel::display
