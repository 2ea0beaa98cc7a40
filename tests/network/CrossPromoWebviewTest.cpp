// The in-app web page of the popup "CrossPromo": loading and showing it, the
// audio muted while any page is open, closing, and which page messages may
// execute a transaction (origin, scheme, allowed transaction, amount).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "framework/AppManagers.h"
#include "framework/TransactionEngine.h"
#include "framework/PopupManager.h"
#include "network/CrossPromoWebview.h"
#include "network/NewsWebviewContext.h"
#include "support/StartupHarness.h"
#include "widgets/PopupViewHost.h"

namespace {

using kaz::CrossPromoWebview;

// Drives the popup's web page inside a started application: Open binds an address to a new view
// object, and the test then plays the page's part by navigating, posting messages or finishing the
// load. Effects are read from outside the view, in item amounts, log entries, the list of open
// popups and an audio source's mute flag. The application must be running before a page opens,
// because the transactions and popups are created by the startup that SetUp performs. Item amounts
// carry over between pages of one test, so checks compare them before and after a message.
constexpr const char* Page = "https://promo.example/page";

class WebPage : public ::testing::Test {
protected:
    WebPage() {
        // Set in the constructor because SetUp starts the application with these definitions. Coin
        // and PageGift both cost 0 Gem and differ in the WebView tag, so a refused Coin cannot be
        // blamed on a missing balance.
        h.Definitions = R"({"Gem": {}, "Coin": {"Cost": {"Type": "Gem", "Amount": 0}},
            "PageGift": {"Cost": {"Type": "Gem", "Amount": 0}, "Tags": ["WebView"]}})";
    }
    void SetUp() override {
        h.StartMain();
        // A fatal failure in SetUp keeps the test body from running on a half-started application.
        ASSERT_TRUE(h.StepUntilState(pryl::GameLoadingState::RUNNING));
        pryl::PopupViewHost::AddPopup(h.Popups, {.Name = "CrossPromo", .Path = "CrossPromo", .TickModel = false});
    }
    // A view object showing the address (bound as the popup binds it; it opens at its start).
    CrossPromoWebview& Open(const std::string& url, engine::GameObject* spinner = nullptr) {
        // The number of pages opened so far makes the object name unique: Page0, then Page1. The
        // context is added to the list further down, after the name is built.
        auto& object = h.Frames.Engine().CreateGameObject("Page" + std::to_string(pages.size()));
        auto& view = object.AddComponent<CrossPromoWebview>();
        view.ClosePopup = "CrossPromo";
        view.LoadingSpinner = spinner;
        auto model = std::make_shared<kaz::NewsWebviewContext>(url);
        view.Bind(model, "TargetURL");
        pages.push_back(model);
        // This step runs the component's start, so the popup name, spinner and address must be set
        // before it. Callers can inspect WebView() as soon as Open returns.
        h.Step();
        return view;
    }
    std::int32_t Amount(const char* item) { return pryl::AppTransactions()->GetItemAmount(item); }

    testsupport::StartupHarness h;
    std::vector<std::shared_ptr<kaz::NewsWebviewContext>> pages;
};

// Builds what a page would send: the path names the action, and the pairs become its text
// arguments.
engine::WebViewMessage Message(std::string path, std::vector<std::pair<std::string, std::string>> args) {
    engine::WebViewMessage message;
    message.Path = std::move(path);
    for (auto& [key, value] : args) message.Args.Set(key, value);
    return message;
}

TEST_F(WebPage, TheMessageTableSaysWhichTransactionsRun) {
    struct Case {
        const char* name;
        const char* loaded;
        const char* shown;  // the page now shown; null: the loaded one
        std::vector<std::pair<std::string, std::string>> args;
        int gifts;  // PageGift units executed
        // A fragment to find in the log, at Info level when gifts is above 0 and at Error level
        // otherwise.
        const char* log;
    };
    const std::vector<std::pair<std::string, std::string>> gift = {
        {"transactionId", "PageGift"}, {"buy", "true"}, {"consume", "false"}};
    // Appends to a copy, so the base arguments stay unchanged for later rows.
    auto with = [&](std::vector<std::pair<std::string, std::string>> more) {
        auto args = gift;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const std::vector<Case> cases = {
        {"allowed, amount 3", Page, nullptr, with({{"amount", "3"}}), 3, "CrossPromoWebview::ExecutingTransaction PageGift"},
        {"allowed, amount by default", Page, nullptr, gift, 1, "CrossPromoWebview::ExecutingTransaction PageGift"},
        {"same origin, other path and letter case", Page, "https://PROMO.example:443/other", gift, 1, "Executing"},
        {"webview address read as https", "webview://promo.example/page", nullptr, gift, 1, "Executing"},
        {"a link to another host", Page, "https://other.example/page", gift, 0, "not the secure page loaded"},
        {"another port", Page, "https://promo.example:8443/page", gift, 0, "not the secure page loaded"},
        {"dropped to http", Page, "http://promo.example/page", gift, 0, "not the secure page loaded"},
        {"a plain http page", "http://promo.example/page", nullptr, gift, 0, "not the secure page loaded"},
        {"amount 0", Page, nullptr, with({{"amount", "0"}}), 0, "Invalid Arguments!"},
        {"negative amount", Page, nullptr, with({{"amount", "-500"}}), 0, "Invalid Arguments!"},
        {"amount not whole", Page, nullptr, with({{"amount", "1.5"}}), 0, "Invalid Arguments!"},
        {"amount beyond int32", Page, nullptr, with({{"amount", "99999999999"}}), 0, "Invalid Arguments!"},
        {"no consume", Page, nullptr, {{"transactionId", "PageGift"}, {"buy", "true"}}, 0, "Invalid Arguments!"},
        {"not allowed to pages", Page, nullptr, {{"transactionId", "Coin"}, {"buy", "true"}, {"consume", "false"}}, 0,
         "a page may not execute the transaction Coin"},
        {"unknown id", Page, nullptr, {{"transactionId", "NoSuch"}, {"buy", "true"}, {"consume", "false"}}, 0,
         "a page may not execute the transaction NoSuch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a matching entry from an earlier row could satisfy the log check.
        h.Log.Clear();
        auto& view = Open(c.loaded);
        ASSERT_TRUE(view.WebView());
        // Navigating after the load separates the page now shown from the address the view was
        // given, which is the difference the link rows depend on.
        if (c.shown) view.WebView()->Navigate(c.shown);
        // The first row adds 3 units and the second 1, so fixed totals would depend on the order
        // of the rows.
        const auto gifts = Amount("PageGift");
        const auto coins = Amount("Coin");
        view.WebView()->PostMessage(Message("transaction", c.args));
        EXPECT_EQ(Amount("PageGift"), gifts + c.gifts);
        EXPECT_EQ(Amount("Coin"), coins);
        EXPECT_TRUE(h.Log.Contains(c.gifts ? engine::LogLevel::Info : engine::LogLevel::Error, c.log));
        // Deactivating closes the page, so the next row does not run beside it.
        view.gameObject().SetActive(false);
    }
}

TEST_F(WebPage, QuitClosesThePageAndThePopupUnlessTheTransactionWasMalformed) {
    h.Popups.OpenPopup("CrossPromo", nullptr);
    auto& view = Open(Page);
    // The consume argument is missing, so handling stops before quit is looked at and both page
    // and popup stay open.
    view.WebView()->PostMessage(Message("transaction", {{"transactionId", "PageGift"}, {"buy", "true"}, {"quit", "true"}}));
    EXPECT_TRUE(view.WebView()) << "a malformed transaction ends the message";
    EXPECT_TRUE(h.Popups.IsAnyPopup("CrossPromo"));

    const auto gifts = Amount("PageGift");
    view.WebView()->PostMessage(Message("transaction", {{"transactionId", "PageGift"}, {"buy", "true"},
                                                        {"consume", "false"}, {"quit", "true"}}));
    EXPECT_EQ(Amount("PageGift"), gifts + 1);
    EXPECT_EQ(view.WebView(), nullptr);
    EXPECT_FALSE(h.Popups.IsAnyPopup("CrossPromo"));

    // The previous quit closed the popup, so it is opened again to give the close message
    // something to close.
    h.Popups.OpenPopup("CrossPromo", nullptr);
    view.gameObject().SetActive(false);
    view.gameObject().SetActive(true);
    ASSERT_TRUE(view.WebView()) << "each activation loads the page again";
    // Path close carries no transaction; quit alone takes down the page and the popup.
    view.WebView()->PostMessage(Message("close", {{"quit", "true"}}));
    EXPECT_EQ(view.WebView(), nullptr);
    EXPECT_FALSE(h.Popups.IsAnyPopup("CrossPromo"));
}

TEST_F(WebPage, ThePageShowsAfterItsLoadBehindTheSpinnerAndTheViewerMayClose) {
    auto& spinner = h.Frames.Engine().CreateGameObject("Spinner");
    // Starts inactive, so finding it active later proves that the view switched it on.
    spinner.SetActive(false);
    auto& view = Open(Page, &spinner);
    auto* web = view.WebView();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->LoadedUrl(), Page);
    EXPECT_TRUE(engine::WebView::AllowAutoPlay());
    EXPECT_TRUE(engine::WebView::AllowInlinePlay());
    EXPECT_FALSE(web->Shown());
    EXPECT_TRUE(spinner.Active);
    // Ends the load by hand. Until here the page is hidden and the spinner active; afterwards the
    // two swap, with a fade of 0.4.
    web->FinishLoading();
    EXPECT_TRUE(web->Shown());
    EXPECT_TRUE(web->ShownWithFade());
    EXPECT_FLOAT_EQ(web->ShowDuration(), 0.4f);
    EXPECT_FALSE(spinner.Active);

    h.Popups.OpenPopup("CrossPromo", nullptr);
    // Stands for the viewer's own close. True means the close is accepted, and web must not be
    // used afterwards because the view has let go of its page.
    EXPECT_TRUE(web->RequestClose());
    EXPECT_EQ(view.WebView(), nullptr);
    EXPECT_FALSE(h.Popups.IsAnyPopup("CrossPromo"));

    auto& plain = Open("https://promo.example/second");
    ASSERT_TRUE(plain.WebView());
    EXPECT_TRUE(plain.WebView()->Shown()) << "without a spinner it shows at once";
}

TEST_F(WebPage, TheAudioStaysMutedWhileAnyPageIsOpen) {
    auto& music = h.Frames.Engine().CreateGameObject("Music").AddComponent<engine::AudioSource>();
    auto& first = Open(Page);
    auto& second = Open("https://promo.example/two");
    EXPECT_TRUE(music.Mute);
    EXPECT_EQ(CrossPromoWebview::OpenPages(), 2);
    first.gameObject().SetActive(false);
    // The repeat must not count as a second close: the count goes from 2 to 1, and dropping to 0
    // here would unmute the music under the second page.
    first.gameObject().SetActive(false);
    EXPECT_TRUE(music.Mute) << "the other page is still open";
    // Closing directly, without deactivating the object, must release the mute as well; the count
    // goes from 1 to 0.
    second.ClosePage();
    EXPECT_FALSE(music.Mute);
    EXPECT_EQ(CrossPromoWebview::OpenPages(), 0);

    auto& empty = Open("");
    EXPECT_EQ(empty.WebView(), nullptr) << "no address, no page";
    EXPECT_FALSE(music.Mute);
}

}  // namespace
