#pragma once
// The game model on the shipped content, driven directly (no application
// object): a fresh profile, the shipped assets with a few "Consts" values
// replaced, a configuration, and a QelGame started from a save.
//
//   testsupport::GameHarness h({{"StartGold", "500"}});
//   h.StartNewGame();
//   h.UnlockEverything();          // every zone, building, factory, route
//   h.Game->Update(1.0f);
//
// The game's own bonus handlers run; a test that wants a boost without the
// items and definitions behind it swaps in a simple one: UseTimerHandlers
// (global speed boosts from the save's timers and factors) and SetMoneyBoost
// (a money boost ending at a moment of game time).
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "framework/Constants.h"
#include "game/QelGame.h"
#include "game/QelGameSave.h"
#include "support/TempProfile.h"

namespace testsupport {

class GameHarness {
public:
    using Values = std::initializer_list<std::pair<const char*, const char*>>;

    // consts: "Consts" keys to replace (JSON texts: "true", "2", "\"a\"").
    explicit GameHarness(Values consts = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // A new QelGame started from a fresh save.
    qel::QelGame& StartNewGame();
    // A new QelGame started from `save` as written by `version`.
    qel::QelGame& Start(std::shared_ptr<qel::QelGameSave> save, const std::string& version = "1.0.0");
    // A deep copy through the save format.
    static std::shared_ptr<qel::QelGameSave> Copy(const qel::QelGameSave& save);

    // Every zone, building and automatic factory of the world unlocked at
    // `level` (factories with inputs at `processing`, when given), trading
    // posts at `tradepost`, every vessel at `vessel`; then the rates are
    // simulated.
    void UnlockEverything(int level = 5, int vessel = 3, int tradepost = 2, const std::string& worldId = "World0",
                          int processing = -1);

    // Every zone of the world outside the region is locked, its factories at
    // level 0 and its trading post at level 1 (as before it is opened).
    void CloseAllBut(const std::string& regionId, const std::string& worldId = "World0");
    // The same for one zone.
    void CloseZone(const std::string& zoneId, const std::string& worldId = "World0");

    // Pins the remote flag "GlobalSpeedBoost".
    static void SetBoostMode(bool global);
    // Pins a remote value for the installation (read by existing saves).
    static void Pin(const std::string& key, const std::string& value);
    // The global speed boosts follow the save's GlobalSpeedBoostTimer and
    // GlobalSpeedBoostFactor (a world without factor entry is boosted x2).
    void UseTimerHandlers();
    // A money boost of factor `factor` until the game time `end`.
    void SetMoneyBoost(double end, double factor = 2.0);

    qel::World& World(const std::string& worldId = "World0");
    double Money() const;
    // The last simulated money per second of the world.
    double MoneyRate(const std::string& worldId = "World0") const;

    TempProfile Profile;

private:
    struct Assets {
        explicit Assets(Values consts);
        ~Assets();
    } assets;

public:
    pryl::Constants Config;
    std::unique_ptr<qel::QelGame> Game;
    std::shared_ptr<qel::QelGameSave> Save;
};

}  // namespace testsupport
