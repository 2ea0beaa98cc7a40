#pragma once
// One social link of the hub: its texts, and a tap that opens its address.
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "network/SocialLink.h"

namespace kaz {

class SocialLinkContext : public pryl::UpdatedContext {
public:
    explicit SocialLinkContext(const SocialLink& link);

    engine::binding::Property<std::string> Icon{this, "Icon"};
    engine::binding::Property<std::string> Url{this, "Url"};
    engine::binding::Property<std::string> Cta{this, "Cta"};
    engine::binding::Property<std::string> Method{this, "Method"};
    // Opens Url with the platform (the browser or the app of the address).
    engine::binding::Command OnClick{this, "OnClick", [this] { onClick(); }};

    void Update(float) override {}

private:
    void onClick();
};

}  // namespace kaz
