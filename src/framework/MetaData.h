#pragma once
// Meta record of a save root and of a cloud transfer.
#include <optional>
#include <string>

#include "engine/JsonFwd.h"

namespace pryl {

struct MetaData {
    // Integrity hash of a transferred game text; null in a local save.
    std::optional<std::string> Hash;
    // The back end's message that comes with a replaced save.
    std::optional<std::string> Error;
    // Seconds between the real clock and the save's game time at the back end.
    double RealTimediff = 0;
};
JSON_FIELDS(MetaData, Hash, Error, RealTimediff)

}  // namespace pryl
