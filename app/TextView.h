#pragma once
// Screen models as text: the inspector's JSON of a context tree, one member a
// line, nested contexts indented under their name and type.
//
//   WorldContext
//     Title = "Europe"
//     Open()
//     Selected: ContinentContext
//       Name = "Asia"
//     Continents [2]
//       0: ContinentContext
//         ...
//     Tags = ["a","b"]
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace qel::host {

class TextView {
public:
    // A context tree as InspectContext writes it.
    static std::string Render(const engine::Json& tree);
    // One member's inspected value under its name.
    static std::string RenderMember(std::string_view name, const engine::Json& value);
};

}  // namespace qel::host
