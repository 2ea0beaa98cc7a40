#pragma once
// Timed promotions recorded in the save, a component of the application
// object owned by the data manager. This build knows no promotion sources
// yet: nothing is created from the recorded progress and no promotion runs.
#include "engine/Component.h"

namespace pryl {

class SerializedSaveType;

class PromotionManager : public engine::Component {
public:
    // After loading: creates the campaigns the recorded progress has started.
    virtual void CreateCampaignsByProgress(SerializedSaveType& /*save*/) {}
};

}  // namespace pryl
