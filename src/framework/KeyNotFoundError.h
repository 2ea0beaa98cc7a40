#pragma once
// Raised by a definition lookup for an id that no source defines. Callers
// that may meet such ids ask ContainsTransactionDefinition first.
#include <stdexcept>
#include <string>

namespace pryl {

struct KeyNotFoundError : std::out_of_range {
    explicit KeyNotFoundError(const std::string& key)
        : std::out_of_range("The given key '" + key + "' was not present in the dictionary."), Key(key) {}
    std::string Key;
};

}  // namespace pryl
