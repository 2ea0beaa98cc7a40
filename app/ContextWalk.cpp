/*
 * Recurses through a lambda that calls itself by way of a std::function, since a plain lambda
 * cannot name itself. The set of contexts already met is shared by the whole walk, so shared or
 * circular models end it instead of looping.
 */
#include "ContextWalk.h"

#include <unordered_set>

#include "engine/binding/Context.h"

namespace qel::host {

void WalkContexts(const engine::binding::Context* base, const std::string& path,
                  const std::function<bool(const engine::binding::Context&, const std::string&)>& visit,
                  int maxDepth) {
    using engine::binding::MemberKind;
    std::unordered_set<const engine::binding::Context*> seen;
    std::function<void(const engine::binding::Context*, const std::string&, int)> walk =
        [&](const engine::binding::Context* at, const std::string& atPath, int depth) {
            // The depth test comes before the insert: a context first reached too deep is not
            // marked as met and can still be visited by a shorter path.
            if (!at || depth > maxDepth || !seen.insert(at).second) return;
            if (!visit(*at, atPath)) return;
            for (const auto* member : at->Members()) {
                const std::string next = atPath + "." + member->Name();
                if (member->Kind() == MemberKind::Collection) {
                    for (std::size_t i = 0; i < member->Count(); ++i)
                        walk(member->ElementContext(i), next + "." + std::to_string(i), depth + 1);
                } else {
                    walk(member->ChildContext(), next, depth + 1);
                }
            }
        };
    walk(base, path, 0);
}

}  // namespace qel::host
