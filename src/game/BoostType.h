#pragma once
// The effect of a character's ability. Written as "UpgradeCost" or
// "CycleSpeed" in the design table and in the save; a number is read too.
#include <string_view>
#include <utility>

#include "engine/JsonFwd.h"

namespace qel {

enum class BoostType : int {
    REDUCE_UPGRADE_COST = 0,
    CYCLE_SPEED = 1,
};

constexpr bool IsValidBoostType(BoostType type) {
    return type == BoostType::REDUCE_UPGRADE_COST || type == BoostType::CYCLE_SPEED;
}

}  // namespace qel

template <>
struct engine::EnumNames<qel::BoostType> {
    using EnumType = qel::BoostType;
    static constexpr bool Declared = true;
    static constexpr std::pair<EnumType, std::string_view> Entries[] = {
        {EnumType::REDUCE_UPGRADE_COST, "UpgradeCost"},
        {EnumType::CYCLE_SPEED, "CycleSpeed"},
    };
};
