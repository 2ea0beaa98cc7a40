/*
 * Checks how the message, question and info popups build their texts, answer their callers and
 * share one popup stack. Each test makes contexts against the scene's popup manager, opens them
 * under an id such as "Generic", fires their commands and then reads back the recorded answers,
 * the open popups and the number of waiting models. The rule behind the queue tests is that a
 * model whose callback is still due keeps its place and a later one for the same id waits, while a
 * model with no callback due is replaced at once. The info popup is checked through its header and
 * text values and through the request that hides it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/GenericConfirmPopupContext.h"
#include "framework/GenericPopupContext.h"
#include "framework/InfoPopupContext.h"
#include "framework/PopupManager.h"
#include "support/PopupScene.h"

namespace {

using Names = std::vector<std::string>;
using pryl::GenericConfirmPopupContext;
using pryl::GenericPopupContext;
using pryl::InfoPopupContext;
using pryl::InfoTypes;

// gtest builds a new fixture object for each test, so phrases, log and popup stack start afresh
// and no test sees popups another one left open.
class GenericPopupsTest : public ::testing::Test {
protected:
    // Missing_Text, CLOUD_SYNC_FAILED_Header and both IAP_FAILED keys have no phrase here, and the
    // tests count on that: the key itself is then shown. The unclosed {0, the lone brace and the
    // {1} in CLOUD_SYNC_FAILED_Text must stay as they are too, since they feed the cases for texts
    // that cannot be filled.
    void SetUp() override {
        scene.UsePhrases(R"({
            "Reward_Text": "You got {0} gems",
            "Two_Text": "{0} and {1}",
            "Broken_Text": "Only {0 today",
            "Lone_Text": "Costs } now",
            "Sure_Title": "Are you sure?",
            "VIDEO_FAILED_Header": "No video",
            "VIDEO_FAILED_Text": "The video did not load.",
            "CLOUD_SYNC_REQUIRED_Header": "Sync needed",
            "CLOUD_SYNC_REQUIRED_Text": "Please sync: {0}",
            "CLOUD_SYNC_FAILED_Text": "Failed with {1}",
            "NegativeTimeStep": "your clock went back"
        })");
    }
    // The null default matters for more than the answer: a message without a callback does not
    // hold its place in the manager, so tests about waiting have to pass one, even if it is empty.
    std::shared_ptr<GenericPopupContext> message(std::string text, std::vector<pryl::FormatArg> args = {},
                                                 GenericPopupContext::ConfirmCallback callback = nullptr) {
        return std::make_shared<GenericPopupContext>(&popups, "Title", std::move(text), std::move(callback),
                                                     std::move(args));
    }
    // Sure_Text has no phrase, which does no harm because the tests using this helper look at
    // answers and stacking, not at the text.
    std::shared_ptr<GenericConfirmPopupContext> question(GenericConfirmPopupContext::ConfirmCallback callback) {
        return std::make_shared<GenericConfirmPopupContext>(&popups, "Sure_Title", "Sure_Text", std::move(callback));
    }
    testsupport::PopupScene scene;
    // Bound to a member of scene, so it has to be declared after scene: members are initialised in
    // the order of declaration.
    pryl::PopupManager& popups = scene.Popups;
};

TEST_F(GenericPopupsTest, TextsAreTranslatedAndFilledOrShownAsWritten) {
    struct Case {
        const char* key;
        std::vector<pryl::FormatArg> args;
        const char* text;
    };
    // A text is filled completely or not at all. Two_Text with only "A" comes out as "{0} and
    // {1}", not as "A and {1}", because one index without an argument leaves the whole phrase as
    // written.
    const std::vector<Case> cases = {
        {"Reward_Text", {5}, "You got 5 gems"},
        {"Two_Text", {"A", 2.5}, "A and 2.5"},
        {"Missing_Text", {5}, "Missing_Text"},           // no translation: the key
        {"Reward_Text", {}, "You got {0} gems"},         // a placeholder without argument
        {"Two_Text", {"A"}, "{0} and {1}"},              // an index beyond the arguments
        {"Broken_Text", {1}, "Only {0 today"},           // unclosed
        {"Lone_Text", {}, "Costs } now"},                // a lone brace
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // This overload takes the arguments right after the text and has no callback parameter;
        // the question below needs an explicit nullptr in that position.
        auto generic = std::make_shared<GenericPopupContext>(&popups, "Sure_Title", c.key, c.args);
        EXPECT_EQ(generic->Text.Get(), c.text);
        EXPECT_EQ(generic->Title.Get(), "Sure_Title");  // its view translates the title
        auto confirm = std::make_shared<GenericConfirmPopupContext>(&popups, "Sure_Title", c.key, nullptr, c.args);
        EXPECT_EQ(confirm->Text.Get(), c.text);
        EXPECT_EQ(confirm->Title.Get(), "Are you sure?");
    }
    // The unclosed placeholder also leaves a warning that holds the text, so a broken phrase can
    // be found in the log although the popup still opens.
    EXPECT_TRUE(scene.Log.Contains(engine::LogLevel::Warning, "Only {0 today"));
}

TEST_F(GenericPopupsTest, ClosingTheMessageCallsBackOnceWithTrue) {
    std::vector<bool> answers;
    auto generic = message("Reward_Text", {1}, [&](bool ok) { answers.push_back(ok); });
    popups.OpenPopup("Generic", generic);
    generic->ClosePopup.Invoke();
    // The second call stands for a double tap on the close button. The answer must not be
    // delivered again, hence the single true in the list.
    generic->ClosePopup.Invoke();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(popups.IsStackEmpty());

    auto plain = message("Reward_Text");  // no callback: closing only closes
    popups.OpenPopup("Generic", plain);
    plain->ClosePopup.Invoke();
    EXPECT_TRUE(popups.IsStackEmpty());
}

TEST_F(GenericPopupsTest, TheConfirmPopupAnswersOrClosesSilently) {
    struct Case {
        const char* command;
        std::vector<bool> answers;
    };
    // OnClose expects an empty list: leaving the question without choosing is not the same as
    // answering no, and the callback is not run.
    for (const Case& c : {Case{"OnConfirm", {true}}, Case{"OnAbort", {false}}, Case{"OnClose", {}}}) {
        SCOPED_TRACE(c.command);
        std::vector<bool> answers;
        auto confirm = question([&](bool yes) { answers.push_back(yes); });
        popups.OpenPopup("GenericConfirm", confirm);
        // Info goes on top so that the question is no longer the top popup. The command has to
        // close "GenericConfirm" by its id; closing the top one would leave the wrong name in the
        // list.
        popups.OpenPopup("Info", nullptr);
        ASSERT_TRUE(confirm->InvokeCommand(c.command));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(popups.OpenPopups(), (Names{"Info"}));
        // Takes Info away before the next round, which opens it again and expects it to be the
        // only popup left.
        popups.CloseAllPopups();
    }
}

// The first caller's callback used to be lost when a second model took the
// open popup's place.
TEST_F(GenericPopupsTest, ASecondMessageWaitsUntilTheFirstIsClosed) {
    std::vector<std::string> calls;
    auto first = message("Reward_Text", {1}, [&](bool) { calls.push_back("first"); });
    auto second = message("Reward_Text", {2}, [&](bool) { calls.push_back("second"); });
    popups.OpenPopup("Generic", first);
    popups.OpenPopup("Info", nullptr);
    // Asking for an id that is already open with a callback due does two things: the new model is
    // queued, and the open popup moves above Info while keeping its first model.
    popups.OpenPopup("Generic", second);

    EXPECT_EQ(popups.PopupContext("Generic"), first);
    EXPECT_EQ(popups.WaitingCount("Generic"), 1u);
    EXPECT_EQ(popups.OpenPopups(), (Names{"Info", "Generic"}));  // the open one comes to the top

    // Closing runs the first callback and then puts the waiting model in the same place, so
    // "Generic" is still open and on top afterwards and the count falls from 1 to 0.
    first->ClosePopup.Invoke();
    EXPECT_EQ(calls, (Names{"first"}));
    EXPECT_EQ(popups.PopupContext("Generic"), second);
    EXPECT_TRUE(popups.IsTopPopup(std::string("Generic")));
    EXPECT_EQ(popups.WaitingCount("Generic"), 0u);

    second->ClosePopup.Invoke();
    EXPECT_EQ(calls, (Names{"first", "second"}));
    EXPECT_EQ(popups.OpenPopups(), (Names{"Info"}));
}

TEST_F(GenericPopupsTest, EveryQuestionGetsThePlayersOwnAnswer) {
    std::vector<std::string> calls;
    // who is captured by value because the callback runs long after ask has returned; calls
    // outlives the questions' use and can be taken by reference.
    auto ask = [&](std::string who) {
        auto q = question([&calls, who](bool yes) { calls.push_back(who + (yes ? " yes" : " no")); });
        popups.OpenPopup("GenericConfirm", q);
        return q;
    };
    auto first = ask("first");
    auto second = ask("second");
    auto third = ask("third");
    EXPECT_EQ(popups.WaitingCount("GenericConfirm"), 2u);

    // Mixed answers show that each one reaches its own caller: the no goes to the first question,
    // and the two waiting ones follow in the order they were asked.
    first->OnAbort.Invoke();
    EXPECT_EQ(popups.PopupContext("GenericConfirm"), second);
    second->OnConfirm.Invoke();
    EXPECT_EQ(popups.PopupContext("GenericConfirm"), third);
    third->OnConfirm.Invoke();
    EXPECT_EQ(calls, (Names{"first no", "second yes", "third yes"}));
    EXPECT_TRUE(popups.IsStackEmpty());
}

TEST_F(GenericPopupsTest, ACallbackThatClosesThePopupItselfLeavesTheNextOneOpen) {
    // As the notification question does: its callback closes "GenericConfirm".
    auto first = question([&](bool) { popups.ClosePopup("GenericConfirm"); });
    // It has no callback of its own but still waits, since what counts is whether the open model
    // has one due.
    auto second = question(nullptr);
    popups.OpenPopup("GenericConfirm", first);
    popups.OpenPopup("GenericConfirm", second);
    first->OnConfirm.Invoke();
    EXPECT_TRUE(popups.IsTopPopup(std::string("GenericConfirm")));
    EXPECT_EQ(popups.PopupContext("GenericConfirm"), second);
}

TEST_F(GenericPopupsTest, ACallbackMayOpenTheNextMessage) {
    // Declared outside the lambda so that the model made during the callback can be compared after
    // the close has finished.
    std::shared_ptr<GenericPopupContext> next;
    auto first = message("Reward_Text", {1}, [&](bool) {
        next = message("Reward_Text", {2}, [](bool) {});
        popups.OpenPopup("Generic", next);
    });
    popups.OpenPopup("Generic", first);
    // The callback opens "Generic" from within the closing of "Generic". The new message must
    // survive the rest of that close and end up as the open one.
    first->ClosePopup.Invoke();
    EXPECT_EQ(popups.PopupContext("Generic"), next);
    EXPECT_TRUE(popups.IsTopPopup(std::string("Generic")));
}

TEST_F(GenericPopupsTest, WithoutACallbackDueTheNewModelTakesThePlace) {
    auto plain = message("Reward_Text", {1});
    auto next = message("Reward_Text", {2}, [](bool) {});
    // plain has no callback, so nobody would miss it: next takes over directly and is not counted
    // as waiting, although it has a callback itself.
    popups.OpenPopup("Generic", plain);
    popups.OpenPopup("Generic", next);
    EXPECT_EQ(popups.PopupContext("Generic"), next);
    EXPECT_EQ(popups.WaitingCount("Generic"), 0u);

    // A question that was closed without an answer is not waited for.
    auto unanswered = question([](bool) {});
    popups.OpenPopup("GenericConfirm", unanswered);
    // Closing settles the question even though its callback was not run; were it still counted as
    // due, the next question would be stuck behind it.
    unanswered->OnClose.Invoke();
    auto again = question(nullptr);
    popups.OpenPopup("GenericConfirm", again);
    EXPECT_EQ(popups.PopupContext("GenericConfirm"), again);
}

TEST_F(GenericPopupsTest, ClosingAllLetsTheWaitingQuestionIn) {
    auto first = question([](bool) {});
    auto second = question([](bool) {});
    popups.OpenPopup("GenericConfirm", first);
    popups.OpenPopup("GenericConfirm", second);
    // Closing all ends the open question but does not drop the queue, so the stack is not empty
    // afterwards: the second question has moved in.
    popups.CloseAllPopups();
    EXPECT_EQ(popups.OpenPopups(), (Names{"GenericConfirm"}));
    EXPECT_EQ(popups.PopupContext("GenericConfirm"), second);
}

// ---- the info popup ----------------------------------------------------------------

TEST_F(GenericPopupsTest, InfoTextsComeFromTheKindsKeys) {
    struct Case {
        InfoTypes type;
        std::vector<std::string> args;
        const char* header;
        const char* text;
    };
    // Header and text are looked up by the kind's name plus _Header and _Text. An argument is
    // itself translated if it is a key, so NegativeTimeStep becomes "your clock went back", while
    // "Code 7" has no phrase and goes in unchanged.
    const std::vector<Case> cases = {
        {InfoTypes::VIDEO_FAILED, {}, "No video", "The video did not load."},
        {InfoTypes::VIDEO_FAILED, {"ignored"}, "No video", "The video did not load."},
        {InfoTypes::CLOUD_SYNC_REQUIRED, {"NegativeTimeStep"}, "Sync needed", "Please sync: your clock went back"},
        {InfoTypes::CLOUD_SYNC_REQUIRED, {"Code 7"}, "Sync needed", "Please sync: Code 7"},
        {InfoTypes::CLOUD_SYNC_REQUIRED, {}, "Sync needed", "Please sync: {0}"},
        {InfoTypes::CLOUD_SYNC_FAILED, {"one"}, "CLOUD_SYNC_FAILED_Header", "Failed with {1}"},
        {InfoTypes::IAP_FAILED, {"x"}, "IAP_FAILED_Header", "IAP_FAILED_Text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type) + " with " + std::to_string(c.args.size()) + " args");
        InfoPopupContext info(&popups, c.type, c.args);
        EXPECT_EQ(info.Header.Get(), std::optional<std::string>(c.header));
        EXPECT_EQ(info.Text.Get(), std::optional<std::string>(c.text));
        EXPECT_FALSE(info.ShowInfoPopup.Get());
    }
}

// The hide request used to close whichever popup was on top.
TEST_F(GenericPopupsTest, TheHideRequestClosesTheInfoPopupOnly) {
    auto info = std::make_shared<InfoPopupContext>(&popups, InfoTypes::CLOUD_SYNC_REQUIRED, std::vector<std::string>{});
    popups.OpenPopup("Info", info);
    popups.OpenPopup("Generic", message("Reward_Text", {1}));
    // Generic was opened last and lies on top, so this shows that the request goes by id. It also
    // empties header and text to nullopt instead of leaving the old message in them.
    info->SetInfo(InfoTypes::HIDE_INFO, {});
    EXPECT_EQ(popups.OpenPopups(), (Names{"Generic"}));
    EXPECT_EQ(info->Header.Get(), std::nullopt);
    EXPECT_EQ(info->Text.Get(), std::nullopt);

    popups.OpenPopup("Info", info);
    // Constructing a context with HIDE_INFO is enough to close the popup, even though the open one
    // belongs to another context object.
    InfoPopupContext hide(&popups, InfoTypes::HIDE_INFO, {});
    EXPECT_EQ(popups.OpenPopups(), (Names{"Generic"}));

    popups.OpenPopup("Info", info);
    info->ClosePopup.Invoke();
    EXPECT_EQ(popups.OpenPopups(), (Names{"Generic"}));
}

}  // namespace
