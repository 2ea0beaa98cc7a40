#pragma once
// The global speed boost ladder of one world. This build only holds its
// place on the world map; the ladder, its timers and its videos come with
// the speed boost screens.
#include "framework/UpdatedContext.h"

namespace qel {
class QelGameSave;
}

namespace qel::display {

class WorldContext;

class GlobalSpeedBoostContext : public pryl::UpdatedContext {
public:
    GlobalSpeedBoostContext(WorldContext* world, QelGameSave* save) : world(world), save(save) {}

    void Update(float) override {}

private:
    WorldContext* world;
    QelGameSave* save;
};

}  // namespace qel::display
