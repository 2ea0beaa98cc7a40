#pragma once
// The plain text of a save, before compression: compact JSON texts joined by
// "-=|=-", nothing before, between or after them:
//   1. the save root (DataModel::Savedata), "null" without one;
//   2. the logged transactions;
//   3. the inventory (item id to {"LastUpdate", "Amount"});
//   4. only when the identity record exists: the identity, AuthToken null.
// The local save file and the cloud-save client compose it the same way.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/IdentData.h"
#include "framework/InventoryItem.h"
#include "framework/SerializedSaveType.h"
#include "framework/Transaction.h"

namespace pryl {

class DataModel;

class SaveText {
public:
    static constexpr std::string_view Separator = "-=|=-";

    // The JSON texts of one snapshot.
    struct Parts {
        std::string Savedata;
        std::string Transactions;
        std::string Inventory;
        std::optional<std::string> Ident;
    };

    // The whole plain text of the model's save.
    static std::string Compose(const DataModel& model);
    static std::string Compose(const SerializedSaveType* data, const TransactionList& transactions,
                               const Inventory& inventory, const IdentData* identData);
    // The same into `text` (its content replaced, its room reused).
    static void ComposeInto(std::string& text, const SerializedSaveType* data, const TransactionList& transactions,
                            const Inventory& inventory, const IdentData* identData);

    // The pieces, for the frame-stepped save.
    static std::string SavedataJson(const SerializedSaveType* data);
    static std::string TransactionsJson(const TransactionList& transactions);
    static std::string InventoryJson(const Inventory& inventory);
    // The identity as the save file keeps it: AuthToken written as null.
    static std::string IdentJson(const IdentData& identData);
    // Parts 1 to 3 with separators, then the fourth when there is one.
    static std::string Join(const Parts& parts);

    // Splits on the separator, keeping empty sections: views into plainText.
    static std::vector<std::string_view> Split(std::string_view plainText);
};

}  // namespace pryl
