#pragma once
// One of the maker's other games as the hub shows it. Addresses are shown or
// opened as links only; they never name a local file.
#include <optional>
#include <string>

#include "engine/OrderedMap.h"
#include "framework/kaz/KazJson.h"

namespace kaz {

struct KazCrossPromoGameDefinition {
    std::optional<std::string> id;
    std::optional<std::string> imageUrl;
    // By localisation language name; the hub falls back to "English".
    engine::OrderedMap<std::string, std::string> title;
    engine::OrderedMap<std::string, std::string> description;
    // By platform; the hub reads "android".
    engine::OrderedMap<std::string, std::string> videoUrl;
    std::optional<std::string> playableUrl;
    std::optional<std::string> storeUrl;
};
KAZ_JSON_FIELDS(KazCrossPromoGameDefinition, id, imageUrl, title, description, videoUrl, playableUrl, storeUrl)

}  // namespace kaz
