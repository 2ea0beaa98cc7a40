#pragma once
// One social-network link of the "SocialLinks" text resource: a JSON object
// from a group key ("kaz" for the hub) to a list of these.
#include <string>

#include "engine/JsonFwd.h"

namespace kaz {

struct SocialLink {
    std::string Method;
    std::string Icon;
    std::string Url;
    std::string Cta;
};
JSON_FIELDS(SocialLink, Method, Icon, Url, Cta)

}  // namespace kaz
