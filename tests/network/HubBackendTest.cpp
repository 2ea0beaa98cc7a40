// The hub's save slots with the online network manager against the stand-in
// back end: a deleted slot leaves the list once the back end answers with the
// changed user; a failed, garbled or unanswered deletion changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeKazBackend.h"
#include "framework/GenericConfirmPopupContext.h"
#include "framework/PopupManager.h"
#include "framework/SerializationHelper.h"
#include "framework/kaz/KazTrackingEvent.h"
#include "framework/kaz/KazUser.h"
#include "network/KazContext.h"
#include "network/KazDataProvider.h"
#include "network/KazManagerImpl.h"
#include "network/KazSavesContext.h"
#include "support/StartupHarness.h"
#include "widgets/PopupViewHost.h"

namespace {

using namespace std::chrono_literals;

// Both the id registered with the platform and the first slot's id, which is why that row is
// expected to be the current save game.
constexpr const char* GameUser = "47651";

class HubAgainstTheBackEnd : public ::testing::Test {
protected:
    HubAgainstTheBackEnd() {
        EXPECT_TRUE(Backend.Start());
        kaz::KazDataProvider::SetBaseAddress(Backend.NetworkBaseUrl());
        // The time-out case relies on this one second: its settling time must be longer than it.
        kaz::KazDataProvider::SetRequestTimeoutSeconds(1);
        h.Platform.Register(GameUser, "game-token");
        HubPopups = &HubObject.AddComponent<pryl::PopupManager>();
        pryl::PopupViewHost::AddDefaultBlocker(*HubPopups);
        pryl::PopupViewHost::AddFrameworkPopups(*HubPopups);
    }
    ~HubAgainstTheBackEnd() override {
        // The address and the time-out are static, so they would carry over into the next test if
        // they were not put back.
        kaz::KazDataProvider::SetBaseAddress("");
        kaz::KazDataProvider::SetRequestTimeoutSeconds(0);
        kaz::KazTrackingEvent::ResetSession();
    }
    void SetUp() override {
        // The harness comes with a network component; it is swapped for the real manager before
        // StartMain, so that start-up already runs with the real one.
        h.App.DestroyComponent(h.Network);
        Network = &h.App.AddComponent<kaz::KazManagerImpl>();
        h.StartMain();
        ASSERT_TRUE(h.StepUntilState(pryl::GameLoadingState::RUNNING));
        Network->Login(false);
        ASSERT_TRUE(Wait([&] { return Network->KazUser() != nullptr; }));
        // One slot at a time: each answer is awaited before the next request goes out.
        for (const char* slot : {GameUser, "other-1"}) {
            bool answered = false;
            Network->AddGame(slot, std::string("token-") + slot, std::nullopt, [&](auto) { answered = true; });
            ASSERT_TRUE(Wait([&] { return answered; }));
        }
        // The callbacks show only that the calls were answered; the hub is built from the held
        // user, so that user must list both slots first.
        ASSERT_TRUE(Wait([&] { return Slots(*Network->KazUser()) == 2; }));
        Hub = std::make_shared<kaz::KazContext>(Network->KazUser());
        Hub->PopupManager = HubPopups;
    }
    static std::size_t Slots(const kaz::KazUser& user) {
        const auto* slots = user.gameUsers.Find("qel");
        // A user without an entry for this game counts as having no slots.
        return slots ? slots->size() : 0;
    }
    bool Wait(const std::function<bool()>& done, std::chrono::milliseconds limit = 4000ms) {
        return h.StepUntilAnswered(done, std::chrono::duration<double>(limit).count());
    }
    // The row belongs to the hub's list, so look it up again after frames have run instead of
    // keeping the pointer.
    kaz::KazSaveContext* Row(const std::string& id) {
        for (const auto& row : Hub->SaveGames.Get()->Saves)
            if (row->Id() == id) return row.get();
        return nullptr;
    }
    // Takes the player's way: the row's delete command opens the confirmation, and only confirming
    // it sends the request. A failed ASSERT leaves just this function; the callers' next wait then
    // fails as well and ends the test.
    void ConfirmDeletion(const std::string& id) {
        // A confirmation left open by an earlier case must not be taken for the new one.
        HubPopups->CloseAllPopups();
        ASSERT_TRUE(Row(id));
        Row(id)->OnDelete.Invoke();
        auto ask = std::dynamic_pointer_cast<pryl::GenericConfirmPopupContext>(
            HubPopups->PopupContext(pryl::GenericConfirmPopupContext::PopupName));
        ASSERT_TRUE(ask);
        ask->OnConfirm.Invoke();
    }

    // Declared before the harness, so it is destroyed after it and outlives the network component
    // that talks to it.
    kazbackend::FakeKazBackend Backend{{.IntegritySalt = pryl::SerializationHelper::IntegritySalt()}};
    testsupport::StartupHarness h;
    // Refers into h, so it must stay declared after it.
    engine::GameObject& HubObject = h.Frames.Engine().CreateGameObject("HubPopups");
    pryl::PopupManager* HubPopups = nullptr;
    kaz::KazManagerImpl* Network = nullptr;
    std::shared_ptr<kaz::KazContext> Hub;
};

TEST_F(HubAgainstTheBackEnd, ADeletedSlotLeavesTheListWithTheBackEndsAnswer) {
    ASSERT_EQ(Hub->SaveGames.Get()->Saves.size(), 2u);
    ASSERT_TRUE(Row(GameUser)->IsCurrentSavegame);
    ConfirmDeletion("other-1");
    ASSERT_TRUE(Wait([&] { return Hub->SaveGames.Get()->Saves.size() == 1; }));
    EXPECT_EQ(Hub->SaveGames.Get()->Saves[0]->Id(), GameUser);

    const auto requests = Backend.Requests("/live/deletesavegame");
    // Exactly one request: a repeated deletion would fail here.
    ASSERT_EQ(requests.size(), 1u);
    const auto body = requests[0].Json();
    EXPECT_EQ(body.at("id"), Network->KazUser()->id);
    EXPECT_EQ(body.at("kazAuthToken"), *Network->KazUser()->authToken);
    EXPECT_EQ(body.at("gameId"), "qel");
    EXPECT_EQ(body.at("userId"), "other-1");
}

TEST_F(HubAgainstTheBackEnd, AFailedDeletionChangesNothing) {
    struct Case {
        const char* name;
        std::function<void()> script;
        // Long enough for the answer, or for the client to give up on it.
        std::chrono::milliseconds settle = 300ms;
    };
    // The time-out case settles for 1300 ms: 1000 ms until the client gives up, plus the 300 ms
    // the other cases get.
    const std::vector<Case> cases = {
        {"503", [&] { Backend.Fail("/live/deletesavegame", 503); }},
        {"refused token", [&] { Backend.Fail("/live/deletesavegame", 401, R"({"errorMessage":"auth error"})"); }},
        {"garbage", [&] { Backend.Garbage("/live/deletesavegame"); }},
        {"time-out", [&] { Backend.Hang("/live/deletesavegame"); }, 1300ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        // The count runs on across the cases, so each compares with its own starting value: with
        // one request already sent, the wait ends at two.
        const auto sent = Backend.RequestCount("/live/deletesavegame");
        ConfirmDeletion("other-1");
        ASSERT_TRUE(Wait([&] { return Backend.RequestCount("/live/deletesavegame") > sent; }));
        const auto until = std::chrono::steady_clock::now() + c.settle;
        // Only lets frames run until the settling time is over, so the result is not needed; the
        // 3000 ms limit lies well above the longest settling time.
        Wait([&] { return std::chrono::steady_clock::now() > until; }, 3000ms);
        // Other answers (slot reports) may replace the user; none drops the slot.
        EXPECT_EQ(Slots(*Network->KazUser()), 2u);
        EXPECT_EQ(Hub->SaveGames.Get()->Saves.size(), 2u);
        EXPECT_TRUE(Row("other-1"));
        // Both calls end the round, so that the next case meets only the fault it scripts itself.
        Backend.ClearFaults();
        Backend.ReleaseHanging();
    }
    EXPECT_EQ(Slots(*Network->KazUser()), 2u);
}

}  // namespace
