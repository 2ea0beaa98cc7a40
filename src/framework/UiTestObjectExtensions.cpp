/*
 * Searches a tree of binding contexts depth first for a property by name and returns the first
 * match, or null.
 */
#include "framework/UiTestObjectExtensions.h"

namespace pryl::detail {

engine::binding::Member* FindBoundProperty(engine::binding::Context& context, std::string_view name, int depth) {
    using engine::binding::MemberKind;
    // A member with this name that is not a property does not end the search; the nested contexts
    // are still tried.
    if (auto* own = context.FindMember(name); own && own->Kind() == MemberKind::Property) return own;
    if (depth <= 0) return nullptr;
    for (auto* member : context.Members()) {
        if (auto* child = member->ChildContext())
            if (auto* found = FindBoundProperty(*child, name, depth - 1)) return found;
        for (size_t i = 0; i < member->Count(); ++i)
            if (auto* element = member->ElementContext(i))
                if (auto* found = FindBoundProperty(*element, name, depth - 1)) return found;
    }
    return nullptr;
}

}  // namespace pryl::detail
