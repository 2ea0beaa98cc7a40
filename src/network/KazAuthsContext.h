#pragma once
// The sign-in rows of the hub's accounts tab. Only the social network's row
// can be listed, and only while cloud save is on (the platform manager
// registers that provider only then): at construction when the remote
// "DisableFacebookAuthAndroid" is false, else through the hub's tap count.
#include <memory>

#include "engine/binding/Collection.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "network/AuthContext.h"
#include "network/KazHubLink.h"

namespace kaz {

class KazAuthsContext : public pryl::UpdatedContext {
public:
    explicit KazAuthsContext(KazHubLink hub);

    engine::binding::Collection<std::shared_ptr<AuthContext>> AuthProviders{this, "AuthProviders"};
    engine::binding::Property<bool> IsAndroid{this, "IsAndroid", true};

    // Adds the "Facebook" row once, when the platform manager has that provider.
    void AddFacebookAuthProvider();

    // Nothing per frame: the rows' views tick the rows.
    void Update(float) override {}

private:
    KazHubLink hub;
};

}  // namespace kaz
