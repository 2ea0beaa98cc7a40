#pragma once
// Base of a shop or inventory row: its title and icon, bound by name.
#include <string>

#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace pryl {

class ItemContext : public engine::binding::Context {
public:
    ~ItemContext() override = 0;

    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> Icon{this, "Icon"};

protected:
    ItemContext() = default;
};

inline ItemContext::~ItemContext() = default;

}  // namespace pryl
