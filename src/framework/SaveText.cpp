#include "framework/SaveText.h"

#include "engine/Json.h"
#include "framework/DataModel.h"

namespace pryl {

namespace {

// A JSON text never holds the separator outside a string; inside one it is
// written with an escaped "=", which every reader decodes to the same text,
// so a player's text cannot split the save.
std::string Guard(std::string json) {
    static constexpr std::string_view escaped = "-\\u003d|\\u003d-";
    std::size_t at = 0;
    while ((at = json.find(SaveText::Separator, at)) != std::string::npos) {
        json.replace(at, SaveText::Separator.size(), escaped);
        at += escaped.size();
    }
    return json;
}

}  // namespace

std::string SaveText::Compose(const DataModel& model) {
    return Compose(model.Savedata.get(), model.LoggedTransactions, model.Items(), model.Base.get());
}

std::string SaveText::Compose(const SerializedSaveType* data, const TransactionList& transactions,
                              const Inventory& inventory, const IdentData* identData) {
    Parts parts{SavedataJson(data), TransactionsJson(transactions), InventoryJson(inventory), std::nullopt};
    if (identData) parts.Ident = IdentJson(*identData);
    return Join(parts);
}

std::string SaveText::SavedataJson(const SerializedSaveType* data) {
    return data ? Guard(engine::json::Dump(data->WriteJson())) : std::string("null");
}

std::string SaveText::TransactionsJson(const TransactionList& transactions) {
    return Guard(engine::json::Dump(engine::json::ToJson(transactions)));
}

std::string SaveText::InventoryJson(const Inventory& inventory) {
    return Guard(engine::json::Dump(engine::json::ToJson(inventory)));
}

std::string SaveText::IdentJson(const IdentData& identData) {
    IdentData copy = identData;
    copy.AuthToken.reset();
    return Guard(engine::json::Dump(engine::json::ToJson(copy)));
}

std::string SaveText::Join(const Parts& parts) {
    std::string text;
    text.reserve(parts.Savedata.size() + parts.Transactions.size() + parts.Inventory.size() +
                 (parts.Ident ? parts.Ident->size() : 0) + 3 * Separator.size());
    text += parts.Savedata;
    text += Separator;
    text += parts.Transactions;
    text += Separator;
    text += parts.Inventory;
    if (parts.Ident) {
        text += Separator;
        text += *parts.Ident;
    }
    return text;
}

std::vector<std::string_view> SaveText::Split(std::string_view plainText) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = plainText.find(Separator, start);
        if (at == std::string_view::npos) {
            sections.emplace_back(plainText.substr(start));
            return sections;
        }
        sections.emplace_back(plainText.substr(start, at - start));
        start = at + Separator.size();
    }
}

}  // namespace pryl
