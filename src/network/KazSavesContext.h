#pragma once
// The cloud-save slots of the hub's accounts tab for one network user.
//
// Least form, until the slots screen comes: it lists nothing. The hub's
// SaveInProgress is the flag the slot save will raise and clear.
#include "network/KazHubTabContext.h"

namespace kaz {

class KazSavesContext : public KazHubTabContext {
public:
    using KazHubTabContext::KazHubTabContext;
};

}  // namespace kaz
