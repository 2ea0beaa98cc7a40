/*
 * Turns a player's data into one text and cuts such a text back into its sections. Each section is
 * written as JSON at the end of a shared string, and the separator is then looked for in that new
 * stretch alone. The save can be composed in one go, or its pieces can be made one by one and
 * joined later; both ways use the same helpers, so equal data gives equal text. Sections carry no
 * labels, so their order is the format and must stay as it is.
 */
#include "framework/SaveText.h"

#include "engine/JsonWriter.h"
#include "framework/DataModel.h"

namespace pryl {

namespace {

// A JSON text never holds the separator outside a string; inside one it is
// written with an escaped "=", which every reader decodes to the same text,
// so a player's text cannot split the save. Guards text[from..].
void guardSeparators(std::string& text, std::size_t from) {
    static constexpr std::string_view escaped = "-\\u003d|\\u003d-";
    std::size_t at = text.find(SaveText::Separator, from);
    if (at == std::string::npos) return;
    // Everything before the first match is copied as it stands, including earlier sections and the
    // real separators between them. For "a-=|=-b" in its quotes the match is at 2, the copy goes
    // on from 7, and the text grows by 10 characters.
    std::string guarded(text, 0, at);
    while (at != std::string::npos) {
        guarded += escaped;
        from = at + SaveText::Separator.size();
        at = text.find(SaveText::Separator, from);
        guarded.append(text, from, (at == std::string::npos ? text.size() : at) - from);
    }
    text = std::move(guarded);
}

// Appends one part's compact JSON, written straight from the records.
template <class Write>
void appendPart(std::string& text, Write&& write) {
    // Marks where this part begins. Searching from 0 would also escape the separators already
    // placed between earlier parts and so merge them.
    const std::size_t from = text.size();
    engine::JsonWriter out(text);
    write(out);
    guardSeparators(text, from);
}

void appendSavedata(std::string& text, const SerializedSaveType* data) {
    appendPart(text, [data](engine::JsonWriter& out) {
        // Without data the section is still written, so the later ones keep their positions.
        if (data) data->WriteJson(out);
        else out.Null();
    });
}

template <class T>
void appendRecord(std::string& text, const T& value) {
    appendPart(text, [&value](engine::JsonWriter& out) { engine::json::Write(out, value); });
}

void appendIdent(std::string& text, const IdentData& identData) {
    // The token is cleared on a copy, because the caller's record is still in use and must keep
    // it.
    IdentData copy = identData;
    copy.AuthToken.reset();
    appendRecord(text, copy);
}

template <class T>
std::string partText(const T& value) {
    std::string text;
    appendRecord(text, value);
    return text;
}

}  // namespace

std::string SaveText::Compose(const DataModel& model) {
    return Compose(model.Savedata.get(), model.LoggedTransactions, model.Items(), model.Base.get());
}

std::string SaveText::Compose(const SerializedSaveType* data, const TransactionList& transactions,
                              const Inventory& inventory, const IdentData* identData) {
    std::string text;
    ComposeInto(text, data, transactions, inventory, identData);
    return text;
}

void SaveText::ComposeInto(std::string& text, const SerializedSaveType* data, const TransactionList& transactions,
                           const Inventory& inventory, const IdentData* identData) {
    text.clear();
    appendSavedata(text, data);
    text += Separator;
    appendRecord(text, transactions);
    text += Separator;
    appendRecord(text, inventory);
    // A null identity adds no trailing separator either, so the text then has three sections, not
    // four with an empty last one.
    if (identData) {
        text += Separator;
        appendIdent(text, *identData);
    }
}

std::string SaveText::SavedataJson(const SerializedSaveType* data) {
    std::string text;
    appendSavedata(text, data);
    return text;
}

std::string SaveText::TransactionsJson(const TransactionList& transactions) { return partText(transactions); }

std::string SaveText::InventoryJson(const Inventory& inventory) { return partText(inventory); }

std::string SaveText::IdentJson(const IdentData& identData) {
    std::string text;
    appendIdent(text, identData);
    return text;
}

std::string SaveText::Join(const Parts& parts) {
    std::string text;
    // Room for three separators is reserved even without an identity, which needs two; the 5 spare
    // characters do no harm.
    text.reserve(parts.Savedata.size() + parts.Transactions.size() + parts.Inventory.size() +
                 (parts.Ident ? parts.Ident->size() : 0) + 3 * Separator.size());
    // The parts are taken as they are, with no escaping here, so they should come from the piece
    // functions above.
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
            // The rest after the last separator is a section even when empty: "" gives one empty
            // section, and "a-=|=-" gives "a" and "".
            sections.emplace_back(plainText.substr(start));
            return sections;
        }
        sections.emplace_back(plainText.substr(start, at - start));
        start = at + Separator.size();
    }
}

}  // namespace pryl
