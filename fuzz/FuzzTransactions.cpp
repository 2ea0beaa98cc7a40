// Transaction records as the definitions assets, the save's transaction log
// and its inventory hold them.
#include <string>

#include "FuzzSupport.h"
#include "engine/Json.h"
#include "framework/InventoryItem.h"
#include "framework/Transaction.h"
#include "framework/TransactionDefinition.h"

namespace {

template <class T>
void Read(std::string_view text) {
    T out{};
    (void)engine::json::TryParse(text, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Init();
    auto text = fuzzsupport::Text(data, size);
    switch (fuzzsupport::TakeSelector(text) % 4) {
        case 0: Read<pryl::TransactionDefinitions>(text); break;
        case 1: Read<pryl::TransactionList>(text); break;
        case 2: Read<pryl::Inventory>(text); break;
        default: Read<pryl::TransactionDefinition>(text); break;
    }
    return 0;
}
