#pragma once
// The attribution component. Init reads its remote settings, opts the
// attribution SDK in or out, starts a session and asks for a deferred deep
// link; there is no attribution SDK on this build, so it only records the
// session start.
#include "engine/Component.h"

namespace pryl {

class TenjinSetup : public engine::Component {
public:
    // Called once per pass through the privacy state.
    void Init();
    int Sessions() const { return sessions; }

private:
    int sessions = 0;
};

}  // namespace pryl
