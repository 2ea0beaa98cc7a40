#pragma once
// A model whose plain text is at least 1 MB: a save root with currencies, a
// transaction log and an inventory in the proportions of a long-played game.
#include <memory>
#include <optional>
#include <string>

#include "framework/CoreData.h"
#include "framework/DataModel.h"
#include "framework/GameSave.h"
#include "framework/SaveText.h"

namespace benchsave {

struct BenchSave : pryl::GameSave {
    engine::OrderedMap<std::string, double> Currencies;
};
JSON_FIELDS_DERIVED(BenchSave, pryl::GameSave, Currencies)

using Root = pryl::CoreData<BenchSave>;

inline constexpr std::size_t PlainTextSize = 1024 * 1024;

inline pryl::DataModel LargeModel() {
    pryl::DataModel model;
    auto root = std::make_shared<Root>();
    model.Savedata = root;
    pryl::Inventory items;
    int i = 0;
    while (pryl::SaveText::Compose(model).size() < PlainTextSize) {
        for (int k = 0; k < 500; ++k, ++i) {
            root->Game().Currencies.Set("Currency" + std::to_string(i), i * 1.25);
            auto item = std::make_shared<pryl::InventoryItem>();
            item->Amount = i;
            item->LastUpdate = i * 0.5;
            items.Set("Item" + std::to_string(i), item);
            if (k % 5 == 0)
                model.LoggedTransactions.push_back(std::make_shared<pryl::Transaction>(
                    "Item" + std::to_string(i), i * 2.0, i, "1|Default", std::nullopt, true, true, 1));
        }
        model.SetItems(items);
    }
    return model;
}

}  // namespace benchsave
