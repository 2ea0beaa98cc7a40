#pragma once
// The game plugged into the framework and walked into the running state:
// QelMain over the shipped content (transactions, items, the root screen
// model), on the start-up harness's fakes. For tests that need the data
// manager's items (experience, rank-ups) or the root screen model.
//
//   testsupport::RunningQelGame g;
//   ASSERT_TRUE(g.Start());
//   g.Data().changeItemAmount("Experience", 500, 0);
//   g.Game().Update(1.0f);
#include <string>

#include "framework/TransactionEngine.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "game/screens/QelMain.h"
#include "support/StartupHarness.h"

namespace qel::display {
class QelGameContext;
}

namespace testsupport {

class RunningQelGame {
public:
    RunningQelGame();
    ~RunningQelGame();
    RunningQelGame(const RunningQelGame&) = delete;
    RunningQelGame& operator=(const RunningQelGame&) = delete;

    // Steps frames until the running state; false when it does not come.
    bool Start();

    qel::QelGame& Game() { return *Main->GameModel(); }
    qel::QelGameSave& Save() { return *Game().SaveData(); }
    pryl::TransactionEngine& Data();
    qel::World& World(const std::string& worldId = "World0") { return *Save().Worlds.At(worldId); }
    // Sets the item to exactly `amount` (experience items start at -100).
    void SetItem(const std::string& item, int amount);
    // The root screen model the application shows; null before it has one.
    qel::display::QelGameContext* Root() const;

    StartupHarness H;
    qel::QelMain* Main = nullptr;
};

}  // namespace testsupport
