#pragma once
#include <string>
#include <vector>

#include "engine/JsonFwd.h"

namespace qel {

struct ContinentDefinition {
    std::vector<std::string> Regions;
    // The region a tap on the continent opens.
    std::string RedirectRegion;
    std::string LocaKey;
    std::string UnlockedImage;
    std::string LockedImage;
    bool IsEventContinent = false;
};

JSON_FIELDS(ContinentDefinition, Regions, RedirectRegion, LocaKey, UnlockedImage, LockedImage, IsEventContinent)

}  // namespace qel
