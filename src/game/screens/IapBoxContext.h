#pragma once
// The game's premium purchase box, the popup "IapBox": the framework's box
// with the offer-wall tile of the shop tab of the root's current holder, so
// both show the same offer wall. Every shop row that lacks premium opens it
// through the root (QelGameContext::ToggleIapShop), which keeps one box and
// only changes its needed amount, and points it at the tile of the holder
// that is current then.
//
// Nobody ticks this box: its rows get their prices and sale texts when
// UpdatePrices runs (every shortfall calls it), and their value badge stays
// hidden here.
#include <memory>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "widgets/IAPBoxContext.h"
#include "widgets/OfferwallContext.h"

namespace qel::display {

class QelGameContext;

class IapBoxContext : public pryl::IAPBoxContext {
public:
    static constexpr const char* PopupName = "IapBox";

    // Throws KeyNotFoundError when a premium pack or its resource is missing.
    IapBoxContext(QelGameContext* gameContext, const ResourceDefinitions& resourceDefinitions, double neededCurrency);
    ~IapBoxContext() override;

    engine::binding::Property<std::shared_ptr<pryl::OfferwallContext>> Offerwall{this, "Offerwall"};
    engine::binding::Command OnCloseCommand{this, "OnClose", [this] { OnClose(); }};

    void Update(float elapsed) override;
    void OnClose();

private:
    QelGameContext* gameContext;
};

}  // namespace qel::display
