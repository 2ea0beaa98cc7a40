#pragma once
// What the game screens read of the application object, in one place.
#include "framework/AppManagers.h"

namespace qel::display {

using pryl::ItemAmount;
using pryl::LoadedDataManager;
using pryl::LoadedTransactions;

}  // namespace qel::display
