#pragma once
// Brings a saved game up to this version and this design: the steps for
// saves of older versions, the content a newer design adds, and the repair
// of claimed quests whose unlock is missing.
#include <string>

namespace qel {

class QelGameSave;
class UnlockManager;

class SaveMigration {
public:
    // The steps for a save written by `oldVersion` ("a.b.c"); a version
    // without three parts migrates nothing, with a warning. The oldest
    // versions end the identity (a fresh game follows).
    static void FromVersion(QelGameSave& save, const std::string& oldVersion);
    // What the design has and the save lacks: product counters, zones and
    // routes of the main world, the building ids and the characters.
    static void AddMissingContent(QelGameSave& save);
    // Applies again every claimed main-world quest whose building or trading
    // post is not unlocked.
    static void RepairClaimedUnlocks(QelGameSave& save, UnlockManager& unlocks);
};

}  // namespace qel
