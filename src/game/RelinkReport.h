#pragma once
#include <string>
#include <vector>

namespace qel {

// What a relink of the save could not resolve: save objects whose ids the
// design tables lack. The start must not go on with problems, because
// those objects have no design record.
struct RelinkReport {
    std::vector<std::string> Problems;

    bool Ok() const { return Problems.empty(); }
};

}  // namespace qel
