// The hub's cloud-save slots with the running game and its data manager:
// the list, the time and pairs of a slot, load (after a cloud save, and only
// after a yes when that save failed), delete (with its own warning for the
// running slot) and save now.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/SaveSchedule.h"
#include "framework/TransactionEngine.h"
#include "framework/GenericConfirmPopupContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/PopupManager.h"
#include "framework/kaz/KazUser.h"
#include "network/KazContext.h"
#include "network/KazSavesContext.h"
#include "support/StartupHarness.h"
#include "widgets/PopupViewHost.h"

namespace {

// The network with a user the test holds; deletions are recorded.
class SlotNetwork : public testsupport::FakeKazManager {
public:
    std::vector<std::string> Deleted;
    void Hold(std::shared_ptr<kaz::KazUser> user) {
        kazUser = std::move(user);
        kazIsReady = true;
    }
    // Recording takes the place of the base behaviour, so a deleted slot stays in the list and
    // later cases can still use its row.
    void DeleteGame(const std::string& gameUserId) override { Deleted.push_back(gameUserId); }
};

// A null lastlogin builds a slot without a time. The pairs keep the order given here, which the
// list test relies on when it reads Meta[1].
kaz::KazGame Slot(const std::string& id, std::optional<std::string> lastlogin,
                  std::vector<std::pair<std::string, std::string>> meta = {}) {
    kaz::KazGame slot;
    slot.id = id;
    slot.authToken = "token-" + id;
    slot.lastlogin = std::move(lastlogin);
    for (auto& [key, value] : meta) slot.meta.Set(key, value);
    return slot;
}

// Runs the full startup to a saved, running game for user u1 and then sets a hub context on top of
// it. The hub gets its own popup manager, so a test can tell a question asked in the hub from a
// popup of the game in h.Popups.
class SaveSlots : public ::testing::Test {
protected:
    SaveSlots() {
        // The harness's network component has to go first, so that SlotNetwork takes its place
        // before StartMain runs.
        h.App.DestroyComponent(h.Network);
        Network = &h.App.AddComponent<SlotNetwork>();
        HubPopups = &HubObject.AddComponent<pryl::PopupManager>();
        pryl::PopupViewHost::AddDefaultBlocker(*HubPopups);
        pryl::PopupViewHost::AddFrameworkPopups(*HubPopups);
    }
    void SetUp() override {
        h.UseTimeServer();
        h.Remote.CloudSave = true;
        // Held uploads stay unanswered until AnswerUpload, which lets a test look at the state
        // while a save is under way. SetUp must therefore answer those of the startup itself.
        h.Remote.HoldUploads = true;
        h.Platform.Register("u1", "token1");
        h.StartMain();
        ASSERT_TRUE(h.StepUntilState(pryl::GameLoadingState::RUNNING));
        ASSERT_TRUE(h.WaitForTrustedClock());
        // Drains the startup's uploads. The condition that Uploads is not empty keeps the wait
        // from ending before the first save has gone out; a test's own AnswerUpload could
        // otherwise take a late one.
        ASSERT_TRUE(h.StepUntil(
            [&] {
                while (h.Remote.AnswerUpload()) {
                }
                return !Saving().SaveInProgress() && !Data().IsWaitingForSave() && !h.Remote.Uploads.empty();
            },
            300));

        auto user = std::make_shared<kaz::KazUser>();
        user->id = "kaz-1";
        // u1 is the id registered above, so row 0 is the running slot. The brask entry belongs to
        // another game and must stay out of the list.
        user->gameUsers.Set("qel", {Slot("u1", "0", {{"Level", "12"}, {"World", "Meadow"}}), Slot("u2", "86460")});
        user->gameUsers.Set("brask", {Slot("b1", "5")});
        Network->Hold(user);
        Hub = std::make_shared<kaz::KazContext>(user);
        Hub->PopupManager = HubPopups;
    }
    pryl::TransactionEngine& Data() { return *pryl::AppTransactions(); }
    pryl::SaveSchedule& Saving() { return *pryl::AppSaveSchedule(); }
    // Looks the row up anew at each call, since a new user record rebuilds the list; a reference
    // kept across SetKazUser or UpdateUser may dangle.
    kaz::KazSaveContext& Row(std::size_t i) { return *Hub->SaveGames.Get()->Saves[i]; }
    template <class T>
    std::shared_ptr<T> HubPopup(const std::string& name) {
        // The cast gives null for a context of another type, so callers assert the result before
        // they use it.
        return std::dynamic_pointer_cast<T>(HubPopups->PopupContext(name));
    }
    // Steps until the held upload is there and answers it.
    void AnswerUpload(std::optional<std::string> error) {
        // ASSERT leaves just this helper, so the test goes on after a failure here. A null error
        // answers with success, and the step at the end gives the waiting code a frame to react.
        ASSERT_TRUE(h.StepUntil([&] { return h.Remote.PendingUploads() > 0; }, 60));
        ASSERT_TRUE(h.Remote.AnswerUpload(std::move(error)));
        h.Step();
    }

    // Has to stay ahead of HubObject, whose initializer already uses h.Frames: members are built
    // in order of declaration.
    testsupport::StartupHarness h;
    engine::GameObject& HubObject = h.Frames.Engine().CreateGameObject("HubPopups");
    pryl::PopupManager* HubPopups = nullptr;
    SlotNetwork* Network = nullptr;
    std::shared_ptr<kaz::KazContext> Hub;
};

TEST_F(SaveSlots, TheListHasThisGamesSlotsWithTheirTimeAndPairs) {
    auto saves = Hub->SaveGames.Get();
    ASSERT_EQ(saves->Saves.size(), 2u) << "the prefix QEL finds the slots under qel";
    EXPECT_TRUE(Row(0).IsCurrentSavegame);
    EXPECT_FALSE(Row(1).IsCurrentSavegame);
    EXPECT_EQ(Row(0).SaveTime.Get(), "1/1/1970 12:00 AM");
    // 86460 s is 86400 + 60, hence the second of January at one minute past midnight.
    EXPECT_EQ(Row(1).SaveTime.Get(), "1/2/1970 12:01 AM");
    ASSERT_EQ(Row(0).Meta.size(), 2u);
    EXPECT_EQ(Row(0).Meta[1]->Key.Get(), "World");
    EXPECT_EQ(Row(0).Meta[1]->Value.Get(), "Meadow");
    EXPECT_TRUE(Row(1).Meta.empty());

    // Here qel is set after brask, and its two slots carry a time that is no number and no time at
    // all. Both rows must still be listed.
    auto other = std::make_shared<kaz::KazUser>();
    other->gameUsers.Set("brask", {Slot("b1", "5")});
    other->gameUsers.Set("qel", {Slot("u9", "not a time"), Slot("u8", std::nullopt)});
    saves->UpdateUser(other);
    ASSERT_EQ(saves->Saves.size(), 2u);
    EXPECT_EQ(Row(0).SaveTime.Get(), "") << "no readable time, no time shown";
    EXPECT_EQ(Row(1).SaveTime.Get(), "");

    auto onlyOthers = std::make_shared<kaz::KazUser>();
    onlyOthers->gameUsers.Set("brask", {Slot("b1", "5")});
    saves->UpdateUser(onlyOthers);
    EXPECT_TRUE(saves->Saves.empty());
}

TEST_F(SaveSlots, LoadingTheRunningSlotOnlyLogs) {
    const auto uploads = h.Remote.Uploads.size();
    Row(0).OnLoad.Invoke();
    h.Step(3);
    EXPECT_TRUE(h.Log.Contains(engine::LogLevel::Error, "Loading savegame for id u1"));
    EXPECT_EQ(h.Remote.Uploads.size(), uploads);
    EXPECT_EQ(h.Platform.UserId(), "u1");
}

TEST_F(SaveSlots, AnotherSlotLoadsAfterTheRunningGameReachedTheCloud) {
    h.Popups.OpenPopup(pryl::GenericPopupContext::PopupName, nullptr);
    Row(1).OnLoad.Invoke();
    EXPECT_EQ(h.Platform.UserId(), "u1") << "not before the save has answered";
    AnswerUpload(std::nullopt);
    EXPECT_EQ(h.Platform.UserId(), "u2");
    EXPECT_TRUE(h.Popups.OpenPopups().empty());
    EXPECT_FALSE(HubPopups->IsAnyPopup(pryl::GenericConfirmPopupContext::PopupName));
}

TEST_F(SaveSlots, AFailedCloudSaveAsksBeforeTheRunningGamesProgressIsLeft) {
    Row(1).OnLoad.Invoke();
    AnswerUpload("the back end is away");
    EXPECT_EQ(h.Platform.UserId(), "u1") << "nothing switched without a yes";
    auto ask = HubPopup<pryl::GenericConfirmPopupContext>(pryl::GenericConfirmPopupContext::PopupName);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->Title.Get(), "KazLoadUnsavedTitle");
    // The no ends this load, and the second round shows that the same slot can be loaded again
    // with a fresh save.
    ask->OnAbort.Invoke();
    h.Step(2);
    EXPECT_EQ(h.Platform.UserId(), "u1");

    Row(1).OnLoad.Invoke();
    AnswerUpload("the back end is away");
    ask = HubPopup<pryl::GenericConfirmPopupContext>(pryl::GenericConfirmPopupContext::PopupName);
    ASSERT_TRUE(ask);
    ask->OnConfirm.Invoke();
    EXPECT_EQ(h.Platform.UserId(), "u2");
}

TEST_F(SaveSlots, ALoadEndsEvenWhenANewUserRecordRebuildsTheListMeanwhile) {
    const auto user = Network->KazUser();
    Row(1).OnLoad.Invoke();
    // The copy is a new object with the same slots, so the rows are rebuilt while the load that
    // began on one of them still waits for its upload.
    Hub->SetKazUser(std::make_shared<kaz::KazUser>(*user));  // a slot report's answer, say
    AnswerUpload("the back end is away");
    auto ask = HubPopup<pryl::GenericConfirmPopupContext>(pryl::GenericConfirmPopupContext::PopupName);
    ASSERT_TRUE(ask) << "the player is still asked";
    // A second rebuild, now with the question open: the confirm handler must still know that u2
    // was meant.
    Hub->SetKazUser(std::make_shared<kaz::KazUser>(*user));
    ask->OnConfirm.Invoke();
    EXPECT_EQ(h.Platform.UserId(), "u2");
}

TEST_F(SaveSlots, DeletingAsksFirstAndWarnsForTheRunningSlot) {
    struct Case {
        std::size_t row;
        bool confirm;
        const char* title;
        std::vector<std::string> deleted;
    };
    // Row 1 is first declined, then confirmed; row 0 comes last, with the title that warns about
    // the running slot.
    for (const Case& c : {Case{1, false, "KazDeleteSavegameTitle", {}}, Case{1, true, "KazDeleteSavegameTitle", {"u2"}},
                          Case{0, true, "KazDeleteCurrentSavegameTitle", {"u1"}}}) {
        SCOPED_TRACE(c.title + std::string(c.confirm ? " yes" : " no"));
        Network->Deleted.clear();
        HubPopups->CloseAllPopups();
        Row(c.row).OnDelete.Invoke();
        EXPECT_TRUE(Network->Deleted.empty());
        auto ask = HubPopup<pryl::GenericConfirmPopupContext>(pryl::GenericConfirmPopupContext::PopupName);
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->Title.Get(), c.title);
        if (c.confirm) ask->OnConfirm.Invoke();
        else ask->OnAbort.Invoke();
        EXPECT_EQ(Network->Deleted, c.deleted);
    }
}

TEST_F(SaveSlots, SaveNowShowsTheLoadingStateAndThenTheOutcome) {
    for (const auto& [error, title] :
         std::vector<std::pair<std::optional<std::string>, std::string>>{{std::nullopt, "KazSaveResultHeaderSuccess"},
                                                                          {"no answer", "KazSaveResultHeaderFail"}}) {
        SCOPED_TRACE(title);
        // Closes the result of the first round, which the second would otherwise find in place of
        // its own.
        HubPopups->CloseAllPopups();
        Row(0).OnSave.Invoke();
        EXPECT_TRUE(Hub->SaveInProgress);
        // The click sets SaveInProgress; IsLoading is checked after an Update of the hub, with the
        // upload still held.
        Hub->Update(0);
        EXPECT_TRUE(Hub->IsLoading);
        AnswerUpload(error);
        EXPECT_FALSE(Hub->SaveInProgress);
        auto shown = HubPopup<pryl::GenericPopupContext>(pryl::GenericPopupContext::PopupName);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Title.Get(), title);
    }
}

}  // namespace
