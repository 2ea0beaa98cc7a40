#pragma once
// How a currency or an item is shown on screen: its icon, title and
// description. The game supplies the table; the framework's screens ask for
// a resource by id through the application object.
#include <string>

#include "engine/JsonFwd.h"

namespace pryl {

struct ResourceDefinition {
    std::string Icon;
    std::string Title;
    std::string Description;
    std::string FontIcon;
};

JSON_FIELDS(ResourceDefinition, Icon, Title, Description, FontIcon)

}  // namespace pryl
