#pragma once
// One item of an event tier's reward: what it pays and how much. The VIP item
// of a tier shows what the event's VIP transaction pays; it counts as reached
// only for players the network ranks as VIP above 2 (its owner says so).
// OpenVIPOverview opens the network hub on its VIP page, when the network is
// there. A resource missing from the table shows no image and no name.
#include <cstdint>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace qel::display {

class QelGameContext;

class EventRewardItem : public pryl::UpdatedContext {
public:
    EventRewardItem(QelGameContext* root, const std::string& transactionId, std::int32_t amount, bool isVip,
                    bool vipReached);

    engine::binding::Property<std::string> Image{this, "Image"};
    engine::binding::Property<std::string> Name{this, "Name"};
    engine::binding::Property<std::int32_t> Amount{this, "Amount", 0};
    engine::binding::Property<bool> VipReached{this, "VipReached", false};
    engine::binding::Command OpenVIPOverviewCommand{this, "OpenVIPOverview", [this] { OpenVIPOverview(); }};

    bool IsVip() const { return isVip; }
    void OpenVIPOverview();
    void Update(float) override {}

private:
    QelGameContext* root;
    bool isVip;
};

}  // namespace qel::display
