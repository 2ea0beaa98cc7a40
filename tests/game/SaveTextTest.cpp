// The save's plain text written straight from the records is the text the
// JSON tree gives, byte for byte, on games as they are played: the hash and
// the file format stay what they were.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "framework/CoreData.h"
#include "framework/DataModel.h"
#include "framework/SaveText.h"
#include "game/QelGameSave.h"
#include "support/Economies.h"
#include "support/GameHarness.h"

namespace {

using pryl::SaveText;
using Root = pryl::CoreData<qel::QelGameSave>;

// The separator inside a string, as the save file writes it.
std::string guarded(std::string json) {
    const std::string escaped = "-\\u003d|\\u003d-";
    for (std::size_t at = 0; (at = json.find(SaveText::Separator, at)) != std::string::npos; at += escaped.size())
        json.replace(at, SaveText::Separator.size(), escaped);
    return json;
}

// The plain text through the JSON tree, part by part.
std::string treeText(const pryl::DataModel& model) {
    auto dump = [](const engine::Json& j) { return guarded(engine::json::Dump(j)); };
    std::string text = model.Savedata ? dump(model.Savedata->WriteJson()) : "null";
    text += SaveText::Separator;
    text += dump(engine::json::ToJson(model.LoggedTransactions));
    text += SaveText::Separator;
    text += dump(engine::json::ToJson(model.Items()));
    if (model.Base) {
        pryl::IdentData ident = *model.Base;
        ident.AuthToken.reset();
        text += SaveText::Separator;
        text += dump(engine::json::ToJson(ident));
    }
    return text;
}

// The records around a game's save, with the values that are easy to get wrong.
pryl::DataModel modelAround(std::shared_ptr<qel::QelGameSave> game) {
    pryl::DataModel model;
    auto root = std::make_shared<Root>();
    root->Wrapper->Game = std::move(game);
    root->SetSaveCount(41);
    root->SetLastUpdateTime(86400.123456789);
    root->SetVersion("1.2.3 \"beta\"");
    root->PastPromotions().Set("Spring -=|=- Sale", 1e21);
    root->PastPromotions().Set("Gr\xc3\xbc\xc3\x9f" "e", -0.0);
    root->ProgressPromoStartTimes().Set("Level5", std::numeric_limits<std::int64_t>::max());
    root->Meta.Hash = "abc\x01\xff";
    model.Savedata = root;
    model.LoggedTransactions.push_back(
        std::make_shared<pryl::Transaction>("Gem", 1e-7, 3, "1|Default", std::nullopt, true, false, -5));
    model.LoggedTransactions.push_back(std::make_shared<pryl::Transaction>(
        "Coin\ttab", 0.1, 4, "2|Bucket", std::string("hash"), false, true, 2147483647));
    model.LoggedTransactions.back()->Info = "Gem:5|Coin:100";
    model.LoggedTransactions.push_back(nullptr);
    pryl::Inventory items;
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_shared<pryl::InventoryItem>();
        item->Amount = i * 1000 - 1;
        item->LastUpdate = i / 3.0;
        items.Set("Item" + std::to_string(i), item);
    }
    model.SetItems(items);
    return model;
}

TEST(SaveText, WrittenStraightIsTheTreesTextOnPlayedGames) {
    struct Case {
        const char* Name;
        bool Played;
        testsupport::Economy Economy;
    };
    const Case cases[] = {{"new game", false, testsupport::Economy::MidGame},
                          {"mid-game", true, testsupport::Economy::MidGame},
                          {"full unlock", true, testsupport::Economy::FullUnlock}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::GameHarness h;
        if (c.Played) testsupport::OpenEconomy(h, c.Economy);
        else h.StartNewGame();
        h.Save->Currencies.Set("Odd", std::numeric_limits<double>::quiet_NaN());

        pryl::DataModel model = modelAround(h.Save);
        const std::string tree = treeText(model);
        EXPECT_EQ(SaveText::Compose(model), tree);

        auto ident = std::make_shared<pryl::IdentData>();
        ident->UserId = "user \xe6\x97\xa5";
        ident->AuthToken = "secret";
        ident->CreationTime = -1;
        model.Base = ident;
        const std::string withIdent = treeText(model);
        EXPECT_EQ(withIdent.find("secret"), std::string::npos);
        EXPECT_EQ(SaveText::Compose(model), withIdent);
        // The frame-stepped save's parts are the same texts.
        SaveText::Parts parts{SaveText::SavedataJson(model.Savedata.get()),
                              SaveText::TransactionsJson(model.LoggedTransactions),
                              SaveText::InventoryJson(model.Items()), SaveText::IdentJson(*ident)};
        EXPECT_EQ(SaveText::Join(parts), withIdent);
        // A buffer reused for a smaller save holds only the new text.
        std::string reused(4 * withIdent.size(), 'x');
        SaveText::ComposeInto(reused, model.Savedata.get(), model.LoggedTransactions, model.Items(), nullptr);
        EXPECT_EQ(reused, tree);
    }
}

TEST(SaveText, NoSaveRootIsNull) {
    pryl::DataModel model;
    EXPECT_EQ(SaveText::Compose(model), "null-=|=-[]-=|=-{}");
}

}  // namespace
