/*
 * Copies one link record into bound texts and opens its address on a tap.
 */
#include "network/SocialLinkContext.h"

#include "engine/Application.h"
#include "engine/Log.h"

namespace kaz {

SocialLinkContext::SocialLinkContext(const SocialLink& link) {
    Icon = link.Icon;
    Url = link.Url;
    Cta = link.Cta;
    Method = link.Method;
}

void SocialLinkContext::onClick() {
    // An empty address is logged under the link's Method and never reaches the platform.
    if (Url.Get().empty()) {
        engine::Log::Warning("SocialLinkContext: the link " + Method.Get() + " has no address");
        return;
    }
    engine::Application::OpenURL(Url.Get());
}

}  // namespace kaz
