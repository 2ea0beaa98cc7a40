/*
 * Collects named reset callbacks in one function-local list and runs them newest first. Both
 * public resets share one loop and differ just in whether process-scoped entries are skipped.
 */
#include "engine/ResetRegistry.h"

#include <utility>

namespace engine {

namespace {

struct Entry {
    std::string Name;
    std::function<void()> Reset;
    ResetScope Scope;
};

// Built on first use, so registrations from any static initialiser find it.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

// The loop holds iterators into the list, so a reset must not call Add: growing the vector can
// invalidate them.
void resetWhere(bool all) {
    auto& list = entries();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (all || it->Scope == ResetScope::Game) it->Reset();
}

}  // namespace

bool ResetRegistry::Add(std::string name, std::function<void()> reset, ResetScope scope) {
    entries().push_back({std::move(name), std::move(reset), scope});
    return true;
}

void ResetRegistry::ResetGame() { resetWhere(false); }

void ResetRegistry::ResetAll() { resetWhere(true); }

std::vector<std::string> ResetRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& e : entries()) names.push_back(e.Name);
    return names;
}

}  // namespace engine
