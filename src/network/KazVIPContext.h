#pragma once
// The hub's VIP tab for one network user.
//
// Least form, until the VIP screens come: it shows nothing.
#include "network/KazHubTabContext.h"

namespace kaz {

class KazVIPContext : public KazHubTabContext {
public:
    using KazHubTabContext::KazHubTabContext;
};

}  // namespace kaz
