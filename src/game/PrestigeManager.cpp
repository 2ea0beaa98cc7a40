#include "game/PrestigeManager.h"

namespace qel {

PrestigeManager::PrestigeManager(QelGameSave& saveData) : saveData(saveData) {}

}  // namespace qel
