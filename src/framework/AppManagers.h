#pragma once
// The application object's managers as the layers reach them: null while
// there is no application object.
#include <cstdint>
#include <string_view>

#include "framework/PrylMain.h"

namespace pryl {

class SaveSchedule;
class TransactionEngine;

inline PrylMain<>* App() { return PrylMain<>::Instance(); }
inline pryl::DataManager* AppDataManager() { return App() ? App()->DataManager() : nullptr; }
inline kaz::KazManager* AppKazManager() { return App() ? App()->KazManager() : nullptr; }
inline pryl::PlatformManager* AppPlatformManager() { return App() ? App()->PlatformManager() : nullptr; }
// What the framework asks of the platform manager (identity, rewarded videos):
// enough for a caller that needs no more (framework/IPlatformManager.h).
inline IPlatformManager* AppPlatform() { return App() ? App()->Platform() : nullptr; }
inline pryl::PopupManager* AppPopupManager() { return App() ? App()->PopupManager() : nullptr; }

// The application's data manager once it holds data; null before.
pryl::DataManager* LoadedDataManager();
// The application's transaction engine (its data manager), for code that
// needs only amounts, executions and definitions: null without an
// application object, or (Loaded) until it holds data.
pryl::TransactionEngine* AppTransactions();
pryl::TransactionEngine* LoadedTransactions();
// The application's save schedule (its data manager); null without an
// application object.
pryl::SaveSchedule* AppSaveSchedule();
// The amount of an inventory item now; 0 without data or without a
// definition of that id.
std::int32_t ItemAmount(std::string_view item);

}  // namespace pryl
