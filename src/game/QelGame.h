#pragma once
// The game model: the one object through which the framework's start-up and
// frame loop drive the game, and through which the screens reach the save
// and the managers.
//
// Start (InitFromSave): the design tables are read again; a fresh save gets
// the main world built from them (WorldSetup), an older save is migrated step
// by step (SaveMigration); the tables are tuned by remote configuration
// (RemoteTuning); the managers are made and the save relinked (GameManagers);
// quests already claimed whose unlock is missing are applied again; the
// save's language is switched on. A save or a table that names an
// id the other lacks stops the start: StartError() says why, Initialized()
// stays false, and the save is never written in that state.
//
// Tick (Update(elapsed)): the frame's seconds are cut into chunks that end
// where a boost that raises the rates runs out (the money boosts, the speed
// boosts of the boost mode in force, the running abilities of working
// characters), and where the money held (pending offline income included)
// reaches the next money-goal stage. Each chunk counts the boost timers down,
// runs its steps (live events, characters, zones, transports, achievement
// marks, the daily free premium, offline capture) and recomputes the
// per-second rates (Simulate, with RateModel; only when what they depend on
// changed). A chunk of up to 150 s runs
// every factory cycle, in steps of at most DetailedStep; a longer one is one
// step credited from the rates the production settles at for the save as it
// stands when the chunk starts (SettledFlows, measured again only when what
// the rates depend on changed). The money a frame of more than 120 s brings is
// held back as pending offline income (OfflineIncome) until
// ApplyOfflineProgress pays it out; saving is refused meanwhile.
//
// Game time moves with the chunks: the save's last update time (the moment
// at which the data manager evaluates timed items such as the money boost)
// advances by every chunk as it is consumed, so a boost that ends inside a
// long frame is seen to end there.
//
// Main thread only. Instance() names the game model made last.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/OrderedMap.h"
#include "engine/Signal.h"
#include "framework/AchievementDefinition.h"
#include "framework/GameInterface.h"
#include "game/QelGameSave.h"
#include "game/WorldSetup.h"

namespace pryl {
class DataManager;
class EventManager;
class PopupManager;
}  // namespace pryl

namespace qel {

class CharacterManager;
class Definitions;
struct GameManagers;
class PrestigeManager;
class QelBonusManager;
class RateModel;
struct SettledFlows;
class TransportManager;
class UnlockManager;
class World;
class ZoneManager;
struct EventDefinition;
struct WorldDefinition;

class QelGame : public pryl::GameInterface<QelGameSave> {
public:
    using Amounts = engine::OrderedMap<std::string, double>;
    using AchievementPtr = std::shared_ptr<pryl::AchievementDefinition>;

    // Argument of the four-argument Update; not read.
    enum class TimewarpType : int { None = -1, MainGame = 0, Event = 1 };

    // A frame longer than this (compared in single precision) is an absence:
    // its earnings become pending offline income.
    static constexpr float OFFLINE_CAPTURE_TIME = 120.0f;
    // A frame is cut at most this often; the rest is one chunk. Boost ends
    // are few, so only a timer that does not run down reaches it.
    static constexpr int MaxChunksPerFrame = 256;
    // A chunk the detailed model runs (up to 150 s) is stepped in parts of at
    // most this many seconds: a factory completes at most one cycle per step,
    // so one step of two minutes would make one cycle where thirty are due.
    static constexpr double DetailedStep = 0.1;
    // A chunk the rates credit is credited at the rates the production step
    // settles at: run on a copy this long to settle, then measured this long
    // (a whole number of the periods in which the shipped cycles repeat, so
    // factories that start in step with their suppliers do not bias it).
    static constexpr double SettleSeconds = 300;
    static constexpr double MeasuredSeconds = 600;
    static constexpr const char* MainWorld = WorldSetup::MainWorld;
    static constexpr const char* FirstBuilding = WorldSetup::FirstBuilding;

    // Becomes Instance(); sets the engine's target frame rate to 60.
    explicit QelGame(pryl::PopupManager* popupManager);
    ~QelGame() override;
    QelGame(const QelGame&) = delete;
    QelGame& operator=(const QelGame&) = delete;

    static QelGame* Instance();

    pryl::PopupManager* PopupManager() const { return popupManager; }
    void SetPopupManager(pryl::PopupManager* manager) { popupManager = manager; }
    // Null until InitFromSave.
    const std::shared_ptr<QelGameSave>& SaveData() const { return saveData; }

    // Made by InitializeGame; null before. A prestige replaces them: keep
    // no pointer to one across frames (the replaced ones live until the next
    // tick, so a manager whose own call rebuilt the game can finish it).
    qel::ZoneManager* ZoneManager() const;
    qel::TransportManager* TransportManager() const;
    qel::UnlockManager* UnlockManager() const;
    QelBonusManager* BonusManager() const;
    qel::PrestigeManager* PrestigeManager() const;
    pryl::EventManager* EventManager() const;
    qel::CharacterManager* CharacterManager() const;

    // Pending offline income by currency; nullopt when none is pending.
    const std::optional<Amounts>& OfflineIncome() const { return offlineIncome; }
    // Seconds of step time behind the pending income.
    double OfflineTime() const { return offlineTime; }
    // Drops the pending income unpaid (the root screen model does so when
    // its money is 0 or less).
    void DiscardOfflineIncome();

    // Raised when an achievement stage is reached.
    engine::Signal<const AchievementPtr&> OnNewAchievement;
    // A prestige has put the game back to the first world: the root screen
    // model opens its first zone again.
    engine::Signal<> OnPrestigeReset;

    // Why the start stopped; nullopt when it did not.
    const std::optional<std::string>& StartError() const override { return startError; }
    // The moment of game time the tick has reached: the save's last update
    // time (without one, a clock of this model that the chunks advance).
    double GameTime() const;
    // The seconds of each chunk the last tick cut its frame into (diagnostics).
    const std::vector<double>& LastFrameChunks() const { return lastFrameChunks; }

    // ---- GameInterface ---------------------------------------------------------
    // The save is in and the start did not stop.
    bool Initialized() const override { return saveData && !startError; }
    // The set-up completes inside InitFromSave.
    void UpdateInit() override {}
    void InitFromSave(std::shared_ptr<QelGameSave> saveData, const std::string& oldVersion) override;
    // The frame tick. Nothing happens for a step that is not above 0 or not finite.
    void Update(float elapsed) override;

    // One step, with no chunking, no timer countdown and no Simulate (the
    // timewarps call it directly; above 150 s it is credited at the settled
    // rates, as an absence is). handleOffline: capture the step's earnings as offline income;
    // useOfflineFromPreviousCycle: add to income pending from an earlier
    // chunk of the same frame. A step that is negative or not finite does
    // nothing; 0 s is a real step.
    void Update(float elapsed, bool handleOffline, bool useOfflineFromPreviousCycle, TimewarpType timewarpType);
    // Rebuilds the save's SimulationResult: per world, the money per second
    // that selling its net output earns, and the gross output per second.
    void Simulate();
    // What `seconds` of the world's production earn at the rates it settles
    // at (what a long absence or a timewarp of that length is credited); 0
    // for a world the save lacks.
    double SettledIncome(const std::string& worldId, double seconds);
    // Pays the pending income out times `multiplier`; nothing when none is pending.
    void ApplyOfflineProgress(int multiplier);

    // ---- building the game -------------------------------------------------------
    // Makes the managers over the save and links it (GameManagers). Replaces
    // earlier managers.
    void InitializeGame(QelGameSave& save);
    // Rebuilds the main world from scratch with the start money (new game,
    // prestige) and makes the managers again.
    void InitializeSaveGame();
    // Applies again every claimed main-world quest whose building or trading
    // post is not unlocked (SaveMigration); once per game model.
    void HandleUnlocks();
    // Adds the zones of the design that the world lacks (WorldSetup::AddZones).
    void addZonesToWorld(World& world, const std::string& worldId, const std::string& first_building);
    // Adds the routes of the design that the world lacks (WorldSetup::AddTransports).
    static void addTransportsToWorld(World& world, const std::string& worldId);
    // Grants the event trophy tied to the factory, unless already owned, and
    // records the reward it names in the save's EventRewards (once; EventWorlds).
    void CheckForRewardUnlock(const EventDefinition& def, const std::string& factoryId);
    // Raises OnNewAchievement.
    void ShowAchievementUnlockedPopup(const AchievementPtr& achievement);

private:
    // ---- start -------------------------------------------------------------------
    void stopStart(std::string reason);
    void initFirstGame();
    void applyLanguage();

    // ---- event worlds --------------------------------------------------------------
    void addEventWorld(const std::string& eventName);
    void cleanEvent();

    // ---- tick ------------------------------------------------------------------------
    // Seconds until the first boost that raises the rates runs out; 0 when none runs.
    double nextBoostEnd() const;
    // Seconds until the money held (pending offline income included) reaches
    // the next money-goal stage at the present rates; 0 when none is ahead.
    double nextMoneyStage() const;
    double heldMoney(const std::string& currency) const;
    // What the rates depend on besides money multipliers: levels, unlocks,
    // trading posts, priorities, capacities and speed factors.
    std::vector<double> rateInputs();
    // The tick's Simulate: only when what the rates depend on (rateInputs and
    // the money multipliers) changed since the tick's last one.
    void simulateIfChanged();
    // Before a chunk the rates credit: the rates the production settles at
    // for the save as it stands (measured again when rateInputs changed).
    void useSettledRates();
    // The settled flows for the save as it stands, measured again when rateInputs changed.
    const SettledFlows& settled();
    // The world's money per second at the settled flows, with the present multipliers.
    double settledIncome(const std::string& worldId, const World& world, const WorldDefinition& definition);
    void advanceGameTime(double seconds);
    void captureOffline(float elapsed, const Amounts& old, bool useOfflineFromPreviousCycle);
    void grantDailyFreePremium();
    void releaseRetiredManagers();

    static pryl::DataManager* dataManager();

    pryl::PopupManager* popupManager;
    std::shared_ptr<QelGameSave> saveData;
    std::unique_ptr<Definitions> definitions;
    std::unique_ptr<GameManagers> managers;
    // Managers replaced during this frame, kept until the next tick.
    std::vector<std::unique_ptr<GameManagers>> retired;

    std::vector<double> lastFrameChunks;
    std::unique_ptr<RateModel> rateModel;
    std::unique_ptr<SettledFlows> settledFlows;
    std::vector<double> settledInputs;
    std::vector<double> simulatedInputs;
    // Scratch of Simulate: the products of one world with their rates.
    std::vector<std::pair<const std::string*, double>> produced;
    std::optional<Amounts> offlineIncome;
    double offlineTime = 0;
    std::optional<std::string> startError;
    // Game time without a save root (a game model driven on its own).
    double ownClock = 0;
    // Whether the remote reads of this start pin values for a new player.
    bool newUser = false;
    bool _handledUnlocks = false;
    bool reportedNonFiniteRate = false;
    // Inside the tick (its chunks set their own rates).
    bool ticking = false;
};

}  // namespace qel
