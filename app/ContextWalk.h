#pragma once
// Walks a screen-model tree as the binding paths see it: a context, then the
// contexts of its properties and the elements of its collections, depth
// first in member order, each with its path ("IapShop.Inventory.Boosts.Items.0").
#include <functional>
#include <string>

namespace engine::binding {
class Context;
}

namespace qel::host {

// `visit` answers whether to go below the context it was given. A context
// met twice (or deeper than maxDepth) is not visited again.
void WalkContexts(const engine::binding::Context* base, const std::string& path,
                  const std::function<bool(const engine::binding::Context&, const std::string&)>& visit,
                  int maxDepth = 8);

}  // namespace qel::host
