#pragma once
// The game's root screen model over the game on the shipped content, driven
// by engine frames as the running state drives it:
//
//   RootFixture f({{"UseNotification", "\"Days12h\""}});
//   f.Frames.Step(2);                       // game model, then the root
//   f.Root->OnSuspend(true);
//   f.Sdks.Notifications->Pending()
//
// The application object carries a popup manager with the game's popup
// views, a data manager over the game's save (loaded from a fresh profile),
// a scripted network manager and saving allowed while no offline income is
// pending. The notification permission's per-run roll draws Roll (asks by
// default). The root is made with the fixture; Restart() makes a new one.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "framework/PopupManager.h"
#include "framework/TransactionEngine.h"
#include "game/screens/QelGameContext.h"
#include "support/FrameHarness.h"
#include "support/GameHarness.h"
#include "support/PopupScene.h"
#include "support/RecordingTrackingProvider.h"
#include "support/ScriptedRandomSource.h"
#include "support/SdkFakes.h"

namespace pryl {
class DataManager;
class PlatformManager;
}

namespace rootfixture {

// A network the test drives, with a campaign list, readiness and VIP rank.
class RootNetwork : public testsupport::ScriptedKazManager {
public:
    void SetCampaigns(CampaignList list) { campaigns = std::make_shared<CampaignList>(std::move(list)); }
    // A promo campaign of promoName running from now + startIn to now + endIn;
    // onlyOnce: a promotion consumed (or ended) does not start again.
    void AddPromo(const std::string& promoName, bool onlyOnce = false, std::int64_t startIn = -60,
                  std::int64_t endIn = 3600);
    void ClearCampaigns() { campaigns.reset(); }
    void SetReady(bool ready) { kazIsReady = ready; }
    // A signed-in user of that VIP rank.
    void SetVipRank(int rank);
};

class RootFixture {
public:
    explicit RootFixture(testsupport::GameHarness::Values consts = {});
    ~RootFixture();
    RootFixture(const RootFixture&) = delete;
    RootFixture& operator=(const RootFixture&) = delete;

    // Drops the root and makes a new one over the same game.
    void Restart();
    // The tutorial's step, in the tutorial and in the save.
    void SetTutorialStep(int step);
    // A popup the game does not own, for the "nothing over another popup" rules.
    void OpenGeneric();
    // Adds or replaces transaction definitions of the "Default" bucket (a JSON
    // object of id -> definition).
    void Define(const std::string& json);
    // The item's amount becomes exactly `amount`.
    void SetItem(const std::string& item, int amount);
    // Whether the data manager may save (purchases wait for it).
    void SetReadyForSave(bool ready);
    // The application object's platform manager (none by default).
    void UsePlatform(pryl::PlatformManager* platform);
    // The lumberjack of the forest at work (production, hence income).
    void StartLumberjack();
    // The event "Harvest" runs and its world is built (through the event
    // manager of the game model now).
    void StartHarvest();
    // How often the analytics event was sent.
    int Tracked(const std::string& event) const;

    testsupport::FakeSdks Sdks;
    testsupport::GameHarness Game;
    testsupport::RecordingTracking Tracking;
    testsupport::FrameHarness Frames;
    engine::GameObject& App;
    pryl::PopupManager& Popups;
    RootNetwork& Network;
    // The application's data manager, and its transaction engine that the
    // tests read and change.
    pryl::DataManager& Manager;
    pryl::TransactionEngine& Data;
    std::shared_ptr<testsupport::ScriptedRandomSource> Roll = std::make_shared<testsupport::ScriptedRandomSource>();
    std::shared_ptr<qel::display::QelGameContext> Root;
};

}  // namespace rootfixture
