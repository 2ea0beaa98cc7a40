#pragma once
// The cloud transfer of a game save: on upload Wrapper is the stored text of
// the save file; in the back end's answer it is the Base64 gzip JSON of a
// save root's wrapper.
#include <optional>
#include <string>

#include "engine/JsonFwd.h"
#include "framework/MetaData.h"

namespace pryl {

struct SaveTransferObject {
    MetaData Meta;
    std::optional<std::string> Wrapper;
};
JSON_FIELDS(SaveTransferObject, Meta, Wrapper)

}  // namespace pryl
