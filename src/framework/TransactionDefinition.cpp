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

}  // namespace pryl
