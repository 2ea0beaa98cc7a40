#pragma once
// A save file taken apart for inspection: the JSON texts of its first three
// parts (save root, logged transactions, inventory).
#include <string>
#include <utility>

namespace pryl {

struct SavegameData {
    SavegameData() = default;
    SavegameData(std::string save, std::string transactions, std::string inventory)
        : Save(std::move(save)), Transactions(std::move(transactions)), Inventory(std::move(inventory)) {}

    std::string Save;
    std::string Transactions;
    std::string Inventory;
};

}  // namespace pryl
