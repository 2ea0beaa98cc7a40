#pragma once
// The network's campaign popup: the screen model of the running popup
// campaign of a campaign list, which can sell a bundle for premium currency.
//
// Least form, until the network client brings the popup's content: it picks
// the running popup campaign and keeps what its owner gave it, but no content
// loads, so the loaded callback is never called and the popup never asks to
// be opened. The root's KazPopupAvailable stays false.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {
class GameContext;
struct ResourceDefinition;
struct TransactionDefinition;
}  // namespace pryl

namespace kaz {

struct KazCampaign;

class KazPopupContext : public pryl::UpdatedContext {
public:
    using Campaigns = std::vector<std::shared_ptr<KazCampaign>>;
    using ResourceGetter = std::function<std::shared_ptr<pryl::ResourceDefinition>(const std::string&)>;

    KazPopupContext(pryl::GameContext* gameContext, Campaigns campaigns, ResourceGetter resourceDefinitionGetter,
                    std::function<void(bool)> kazPopupLoaded,
                    std::function<void(const pryl::TransactionDefinition&)> feedbackFunction,
                    std::function<void(int)> showShopFunction, std::function<bool(const std::string&)> buyFunction,
                    std::function<void()> customOpenPopup, std::function<void()> customClosePopup);

    // The id of the running popup campaign the popup shows; empty for none.
    engine::binding::Property<std::string> CampaignId{this, "CampaignId"};

    // Some campaign of the list is a popup campaign whose window holds now
    // (start <= now <= end, on the local wall clock in Unix seconds).
    static bool IsPopupCampaignActive(const Campaigns& campaigns);
    // A network-side promotion can never wait for a confirmation.
    bool WaitForConfirmation() const { return false; }

    void Update(float elapsed) override;

private:
    pryl::GameContext* gameContext;
    Campaigns campaigns;
    std::shared_ptr<KazCampaign> campaign;
    ResourceGetter resourceDefinitionGetter;
    std::function<void(bool)> kazPopupLoaded;
    std::function<void(const pryl::TransactionDefinition&)> feedbackFunction;
    std::function<void(int)> showShopFunction;
    std::function<bool(const std::string&)> buyFunction;
    std::function<void()> customOpenPopup;
    std::function<void()> customClosePopup;
};

}  // namespace kaz
