// Answers of the network back end read into the wire records.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazGame.h"
#include "framework/kaz/KazJsonText.h"
#include "framework/kaz/KazLeague.h"
#include "framework/kaz/KazResponses.h"
#include "framework/kaz/KazUser.h"
#include "framework/kaz/KazVIP.h"

namespace {

// Each record starts from its default values. The outcome is dropped, because refusing a malformed
// text is as valid a result as reading it.
template <class T>
void Read(std::string_view text) {
    T out{};
    (void)kaz::json::TryRead(text, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Init();
    auto text = fuzzsupport::Text(data, size);
    // Remainders 0 to 8 have their own case and 9 falls to the default: a first byte of 71 gives
    // 1, the campaign list. The byte is removed before the text is read.
    switch (fuzzsupport::TakeSelector(text) % 10) {
        case 0: Read<kaz::KazUser>(text); break;
        case 1: Read<std::vector<kaz::KazCampaign>>(text); break;
        case 2: {
            kaz::KazCampaign campaign;
            // The queries below are only made on a campaign that was read successfully.
            if (!kaz::json::TryRead(text, campaign)) break;
            // Zero, an ordinary date and both ends of the 64-bit range: the extremes push any
            // arithmetic between now and the campaign's times to its limits.
            for (std::int64_t now : {std::int64_t(0), std::int64_t(1767225600), INT64_MIN, INT64_MAX}) {
                (void)campaign.TimeToStart(now);
                (void)campaign.HasStarted(now);
                (void)campaign.IsActive(now);
                (void)campaign.RemainingTime(now);
            }
            (void)(campaign.IsNews() || campaign.IsPromo() || campaign.IsPopup() || campaign.IsLeague());
            break;
        }
        case 3: Read<kaz::KazLeague>(text); break;
        case 4: Read<kaz::KazVIP>(text); break;
        case 5: Read<std::vector<kaz::KazGame>>(text); break;
        case 6: Read<kaz::KazErrorResponse>(text); break;
        case 7: Read<kaz::KazJoinLeagueResponse>(text); break;
        case 8: Read<std::vector<kaz::KazFetchLeagueResponseItem>>(text); break;
        default: Read<kaz::KazCollectLeagueRewardResponse>(text); break;
    }
    return 0;
}
