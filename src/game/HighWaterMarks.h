#pragma once
// The save's high-water marks that the achievements count: the most of each
// currency held (money earned while away and not yet paid out counts as
// earned), products made, buildings owned, routes running and their
// capacity. Each mark only rises; the achievement handlers are told after.
#include <string>

#include "engine/OrderedMap.h"

namespace qel {

class QelBonusManager;
class QelGameSave;

class HighWaterMarks {
public:
    // pendingOffline: the income held back by currency; null when none is pending.
    static void Update(QelGameSave& save, QelBonusManager& bonus,
                       const engine::OrderedMap<std::string, double>* pendingOffline);
};

}  // namespace qel
