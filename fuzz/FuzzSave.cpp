// A save's plain text (or, with an odd selector, its stored Base64 form) read
// the way a start reads it: the four parts, the game's save root, then the
// relink against the shipped design tables.
#include <string>

#include "FuzzSupport.h"
#include "engine/Json.h"
#include "framework/CoreData.h"
#include "framework/IdentData.h"
#include "framework/InventoryItem.h"
#include "framework/SaveText.h"
#include "framework/SerializationHelper.h"
#include "framework/Transaction.h"
#include "game/Definitions.h"
#include "game/QelGameSave.h"
#include "game/SaveLinker.h"

namespace {

// Text that is not JSON leaves the record untouched. Only JsonError is caught, as the expected
// refusal of a wrong shape; any other exception still escapes and is reported by the fuzzer.
template <class T>
void ReadPart(const std::string& text, T& out) {
    auto j = engine::json::Parse(text);
    if (!j) return;
    try {
        engine::json::FromJson(*j, out);
    } catch (const engine::JsonError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Init();
    // Loaded once per process and kept for later inputs. It must follow Init, which sets the asset
    // root. Load returns a value on failure, hence the negation.
    static const bool tables = !qel::Definitions::Load().has_value();
    auto text = fuzzsupport::Text(data, size);
    const auto selector = fuzzsupport::TakeSelector(text);

    std::string plain(text);
    if (selector & 1) {
        auto unzipped = pryl::SerializationHelper::Unzip(text);
        if (!unzipped) return 0;
        plain = std::move(*unzipped);
    }
    // The parts are told apart by position alone: game root, transactions, inventory, ident. A
    // text that splits into two pieces is read for the first two and the rest are skipped.
    const auto pieces = pryl::SaveText::Split(plain);
    if (pieces.empty()) return 0;

    pryl::CoreData<qel::QelGameSave> root;
    // A part holding a JSON null is passed over like one that does not parse, and the later parts
    // are still read.
    if (auto j = engine::json::Parse(pieces[0]); j && !j->is_null()) {
        try {
            root.ReadJson(*j);
            // Relinking needs both the design tables and a game in the save; without either, only
            // the reading is exercised.
            if (tables && root.Game().HoldsGame()) (void)qel::SaveLinker::Relink(root.Game());
        } catch (const engine::JsonError&) {
        }
    }
    if (pieces.size() > 1) {
        pryl::TransactionList transactions;
        ReadPart(pieces[1], transactions);
    }
    if (pieces.size() > 2) {
        pryl::Inventory items;
        ReadPart(pieces[2], items);
    }
    if (pieces.size() > 3) {
        pryl::IdentData ident;
        ReadPart(pieces[3], ident);
    }
    return 0;
}
