/*
 * Answers lookups on a definition whose optional members may be null, and lists its fixed grants.
 */
#include "framework/TransactionDefinition.h"

#include <algorithm>

namespace pryl {

const std::string& TransactionDefinition::Id() const {
    static const std::string empty;
    return TransactionId ? *TransactionId : empty;
}

bool TransactionDefinition::HasTag(std::string_view tag) const {
    return Tags && std::find(Tags->begin(), Tags->end(), tag) != Tags->end();
}

std::vector<std::shared_ptr<TransactionDefinition::TransactionResult>> TransactionDefinition::FixedResults() const {
    std::vector<std::shared_ptr<TransactionResult>> results;
    if (Result) results.push_back(Result);
    if (Results) {
        // Starts at 1 when Result replaces entry 0. With Result R and Results A, B, null, C the
        // list is R, B; without Result it is A, B.
        for (std::size_t i = Result ? 1 : 0; i < Results->size(); ++i) {
            const auto& entry = (*Results)[i];
            if (!entry) break;
            results.push_back(entry);
        }
    }
    return results;
}

}  // namespace pryl
