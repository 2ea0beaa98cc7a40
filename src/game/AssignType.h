#pragma once
// Where a character works. Part of the save format ("None", "Building",
// "Transport"), though no saved member holds it today.
#include <string_view>
#include <utility>

#include "engine/JsonFwd.h"

namespace qel {

enum class AssignType : int {
    NONE = 0,
    BUILDING = 1,
    TRANSPORTROUTE = 2,
};

}  // namespace qel

template <>
struct engine::EnumNames<qel::AssignType> {
    using EnumType = qel::AssignType;
    static constexpr bool Declared = true;
    static constexpr std::pair<EnumType, std::string_view> Entries[] = {
        {EnumType::NONE, "None"},
        {EnumType::BUILDING, "Building"},
        {EnumType::TRANSPORTROUTE, "Transport"},
    };
};
