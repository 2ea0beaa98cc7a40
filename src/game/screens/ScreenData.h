#pragma once
// What the game screens read of the application object, in one place.
#include <cstdint>
#include <string_view>

#include "framework/DataManager.h"
#include "framework/PrylMain.h"

namespace qel::display {

// The application's data manager once it holds data; null before.
inline pryl::DataManager* LoadedDataManager() {
    auto* app = pryl::PrylMain<>::Instance();
    auto* data = app ? app->DataManager() : nullptr;
    return data && data->CurrentData ? data : nullptr;
}

// The amount of an inventory item now; 0 without data or without a
// definition of that id.
inline std::int32_t ItemAmount(std::string_view item) {
    auto* data = LoadedDataManager();
    if (!data || !data->ContainsTransactionDefinition(item)) return 0;
    return data->GetItemAmount(item);
}

}  // namespace qel::display
