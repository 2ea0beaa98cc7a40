#pragma once
// The offline network: sends no request and is ready at once. It holds a
// fixed empty user with VIP rank 4 and serves four built-in promotion
// campaigns, two of them timed from the first start on this install
// (preference "firstStartEpoch", whole seconds of the promotion clock kept as
// a float). Every operation is the base's: no request, no callback.
#include <string>

#include "framework/kaz/KazManager.h"

namespace kaz {

class KazManagerHOL : public KazManager {
public:
    static constexpr const char* FIRST_START_EPOCH_KEY = "firstStartEpoch";

    void Start() override;

    // Campaign notifications are not scheduled offline.
    static void AppendCampaignNotifications(const std::string& /*notificationId*/) {}

private:
    static std::shared_ptr<KazCampaign> promo(const std::string& promoName, bool onlyOnce, std::int64_t startTime,
                                              std::int64_t endTime);
};

}  // namespace kaz
