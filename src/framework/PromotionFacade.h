#pragma once
// The promotion questions of the screens, answered with the current save: each
// operation hands the save root of the data manager's current model to the
// promotion manager's operation of the same name, so that screens never
// handle the save themselves. A component beside the data manager on the
// application object (Of adds it there).
//
// Without a current model (or save root) the answers are neutral: none, 0,
// false, or nothing done. GetCurrentPromo also answers none while saving is
// not allowed (it may start a promotion, which changes the save), and only
// names a promotion that has a transaction definition.
//
// Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Signal.h"
#include "framework/PromotionManager.h"

namespace pryl {

class DataManager;
class SerializedSaveType;

class PromotionFacade : public engine::Component {
public:
    using Campaigns = PromotionManager::Campaigns;
    using RunningPromosChanged = engine::Signal<const Campaigns&>;

    static PromotionFacade& Of(DataManager& dataManager);
    // The application object's; null without application object or data manager.
    static PromotionFacade* Instance();

    std::optional<std::string> GetCurrentPromo(const std::string& promoProperty);
    float GetRemainingPromoTime(const std::string& promoName);
    float GetTimeToPromoStart(const std::string& promoName);
    void ConsumePromo(const std::string& promoName, bool inactiveToo, const std::string& id);
    bool HadPromo(const std::string& promoName);
    // Records a marker in the save's past promotions (so HadPromo(id) holds)
    // without reporting a promotion as consumed.
    void MarkPromo(const std::string& id);
    // A running network promotion this build has no transaction definition for.
    std::optional<std::string> GetFirstPromoWithoutTransaction();
    void TrackActivePromoOpenedEvent(const std::string& promoName);
    void TrackEventJoinedEvent(const std::string& promoName);
    // Records a progress step for the progress-started campaigns (a deep link
    // reported it) and raises OnRunningPromosChanged. Without a loaded model
    // it only warns.
    void AddProgressForCampaigns(const std::string& progressType);
    // A progress step would count now: the data are loaded, with a save root
    // and a promotion manager.
    bool CanAddProgress() const;
    // The promotion manager's running progress campaigns.
    Campaigns RunningPromos() const;

    // Raised by AddProgressForCampaigns only.
    RunningPromosChanged OnRunningPromosChanged;

private:
    DataManager* dataManager() const;
    PromotionManager* promotionManager() const;
    // The current save root, or null.
    SerializedSaveType* save() const;
};

}  // namespace pryl
