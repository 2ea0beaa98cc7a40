// A campaign popup played through the built host against the stand-in network
// back end: the back end runs a one-time popup campaign selling a timewarp for
// premium currency, the game logs in, fetches the campaign and its pictures,
// the player opens the popup and takes the offer; the next start does not
// offer it again.
#include <string>

#include <gtest/gtest.h>

#include "FakeKazBackend.h"
#include "support/HostProcess.h"

namespace {

using testsupport::HostRun;
using testsupport::Shown;

class PlayTheCampaignPopup : public testsupport::HostProcessTest {
protected:
    void SetUp() override {
        HostProcessTest::SetUp();
        ASSERT_TRUE(backend.Start());
        backend.AddPopupCampaign("popup-timewarp", "Timewarp1h");
    }
    void TearDown() override {
        backend.Stop();
        HostProcessTest::TearDown();
    }
    HostRun Play(const std::string& script) { return RunScript(script, {"--network", backend.NetworkBaseUrl()}); }

    kazbackend::FakeKazBackend backend;
};

TEST_F(PlayTheCampaignPopup, OpenTheOfferTakeItAndItIsNotOfferedAgain) {
    HostRun first = Play(
        "wait 20\n"
        "show KazPopupAvailable\n"
        "show KazPopup.Title\n"
        "show KazPopup.ButtonText\n"
        "show KazPopup.Bundle.0.Image\n"
        "show KazPopup.BackgroundSprite\n"
        "show ActiveWorld.PremiumAmount\n"
        "tap KazPopup.OpenKazPopup\n"
        "look\n"
        "tap KazPopup.Collect\n"
        "wait 1\n"
        "show KazPopupAvailable\n"
        "show ActiveWorld.PremiumAmount\n"
        "quit\n");
    ASSERT_EQ(first.Status, 0) << first.Err << first.Out;
    EXPECT_EQ(Shown(first.Out, "KazPopupAvailable"), "true") << first.Out;
    EXPECT_EQ(Shown(first.Out, "KazPopup.Title"), "\"Offer of the day\"");
    EXPECT_EQ(Shown(first.Out, "KazPopup.ButtonText"), R"("<sprite name=\"IconPremiumCurrency\">50")");
    EXPECT_EQ(Shown(first.Out, "KazPopup.Bundle.0.Image"), "\"UI-Timewarp\"");
    EXPECT_EQ(Shown(first.Out, "KazPopup.BackgroundSprite"), "\"" + backend.PictureUrl("background") + "\"");
    EXPECT_NE(first.Out.find("KazPopup (top)"), std::string::npos) << "the popup is open";
    EXPECT_NE(first.Out.find("tapped KazPopup.Collect\n  closed KazPopup"), std::string::npos) << first.Out;
    // The premium before and after the 50 the timewarp costs.
    const std::string before = Shown(first.Out, "ActiveWorld.PremiumAmount", 0);
    const std::string after = Shown(first.Out, "ActiveWorld.PremiumAmount", 1);
    ASSERT_FALSE(before.empty() || after.empty());
    EXPECT_EQ(std::stoi(before) - std::stoi(after), 50);
    EXPECT_EQ(first.Out.find("KazPopupAvailable = true", first.Out.find("tapped KazPopup.Collect")), std::string::npos)
        << "a one-time offer that has been taken is no longer offered";
    EXPECT_EQ(backend.RequestCount("/pictures/background.png"), 1u);
    EXPECT_EQ(backend.RequestCount("/pictures/button.png"), 1u);

    // The next start: the save remembers the offer as taken.
    HostRun second = Play("wait 20\nshow KazPopupAvailable\nshow KazPopup.IsReadyToPopup\nquit\n");
    ASSERT_EQ(second.Status, 0) << second.Err << second.Out;
    EXPECT_EQ(Shown(second.Out, "KazPopupAvailable"), "false") << second.Out;
    EXPECT_EQ(Shown(second.Out, "KazPopup.IsReadyToPopup"), "false");
    EXPECT_EQ(backend.RequestCount("/pictures/background.png"), 1u) << "no picture of a taken offer is fetched";
}

}  // namespace
