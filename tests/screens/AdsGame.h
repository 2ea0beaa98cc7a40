#pragma once
// The game running under the framework (RunningQelGame) with rewarded videos
// from the scripted ad-mediation SDK: the ad unit is configured, so the
// provider starts the fake SDK and loads an ad, and every video a screen
// model asks for is shown by the fake with the events of Ads.Fake->OnShow.
//
//   adsgame::AdsGame g({{"GlobalSpeedBoost", "true"}});
//   ASSERT_TRUE(g.Start());
//   g.Ads.Fake->OnShow = adsgame::AdsGame::Watched();
//   g.Root().ActiveWorld.Get()->GlobalSpeedBoost.Get()->PlayAd();
//   ASSERT_TRUE(g.SettleUntil([&] { return ...; }));
#include <functional>
#include <string>
#include <vector>

#include "game/screens/QelGameContext.h"
#include "support/FakeAdMediationSdk.h"
#include "support/GameHarness.h"
#include "support/RunningQelGame.h"

namespace adsgame {

class AdsGame {
public:
    static constexpr const char* AdUnit = "unit-rewarded";

    // consts: "Consts" keys to replace (JSON texts), as GameHarness takes them.
    explicit AdsGame(testsupport::GameHarness::Values consts = {});

    // Into the running state with the trusted clock trusted; with
    // waitForAd, also until the first ad has loaded.
    bool Start(bool waitForAd = true);
    bool AdReady(const std::string& placement) const;

    // A whole video: shown, rewarded, closed.
    static std::vector<testsupport::AdEvent> Watched();
    // A video that cannot be shown.
    static std::vector<testsupport::AdEvent> Broken();

    // Frames (with a moment of real time between them, for the SDK's
    // threads) until the predicate holds; false after a few seconds.
    bool SettleUntil(const std::function<bool()>& predicate);

    // The lumberjack of the forest at work: production, hence income.
    void StartLumberjack();
    // An absence of `seconds` in one frame of the game model: pending income.
    void BeAway(float seconds);
    // Frames until the root has opened the offline popup and built its rows.
    bool OpenOfflinePopup();

    qel::display::QelGameContext& Root() const { return *G.Root(); }
    double Currency(const std::string& id = "Money") { return G.Save().Currencies.Get(id, 0.0); }
    // How often the analytics event was sent.
    int Tracked(const std::string& event) const;

    // The game first: its start-up resets the process-wide state, so the
    // ad mediation is installed after it.
    testsupport::RunningQelGame G;
    testsupport::InstalledAdMediation Ads;
};

}  // namespace adsgame
