#pragma once
// The sample game's save: the money and one upgrade level per factory, after
// the framework's options and event state.
#include <cstdint>
#include <vector>

#include "engine/JsonFwd.h"
#include "framework/GameSave.h"

namespace pryl::demo {

class DemoSave : public pryl::GameSave {
public:
    double Money = 100;
    // One level per factory; empty until the game sets it up from the save.
    std::vector<std::int32_t> UpgradeLevel;
};
JSON_FIELDS_DERIVED(DemoSave, pryl::GameSave, Money, UpgradeLevel)

}  // namespace pryl::demo
