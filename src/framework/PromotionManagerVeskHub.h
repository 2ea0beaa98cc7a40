#pragma once
// The promotion manager whose promotions are the network's campaigns; the
// data manager adds it when the application object has no promotion manager.
#include "framework/PromotionManager.h"

namespace pryl {

class PromotionManagerVeskHub : public PromotionManager {};

}  // namespace pryl
