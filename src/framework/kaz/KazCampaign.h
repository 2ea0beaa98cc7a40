#pragma once
// One timed campaign of the cross-game network as the client fetches it:
// news, a promotion, a popup offer, transaction definitions that override the
// game's own while it runs, a rank event, a league season or a battle pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/kaz/KazCampaignPayloads.h"
#include "framework/kaz/KazJson.h"

namespace kaz {

// The campaign kinds; the member name is the wire text of campaignType.
enum class CapmaignTypes { News = 0, Promo = 1, Popup = 2, TransactionDefinition = 3, RankEvent = 4, League = 5,
                           Battlepass = 6 };

struct KazCampaign {
    // Unique id of this campaign version; promotions, popups and purchases
    // are recorded under it.
    std::optional<std::string> campaignHashId;
    std::optional<std::string> campaignid;
    std::int64_t startTime = 0;  // Unix seconds of the local wall clock
    std::int64_t endTime = 0;
    // A member name of CapmaignTypes, in any case.
    std::optional<std::string> campaignType;
    std::shared_ptr<KazNews> newsData;
    std::shared_ptr<KazPromo> promoData;
    std::shared_ptr<KazPopup> popupData;
    std::shared_ptr<KazTransactionDefinitions> transactionData;
    std::shared_ptr<KazRankEvent> rankEvent;
    std::shared_ptr<KazLeagueCampaign> league;
    std::shared_ptr<KazBattlepassCampaign> battlepass;

    // The type names the kind (any case) and its payload is present.
    bool IsNews() const;
    bool IsPromo() const;
    bool IsPopup() const;
    bool IsTransactionDefinition() const;
    bool IsRankEvent() const;
    bool IsLeague() const;
    bool IsBattlepass() const;

    // startTime - now.
    double TimeToStart() const;
    double TimeToStart(std::int64_t now) const;
    bool HasStarted() const;
    bool HasStarted(std::int64_t now) const;
    // startTime <= now < endTime.
    bool IsActive() const;
    bool IsActive(std::int64_t now) const;
    // endTime - now while startTime <= now <= endTime, else 0.
    std::int64_t RemainingTime() const;
    std::int64_t RemainingTime(std::int64_t now) const;

    // "Now" of campaign windows: the local wall clock in whole Unix seconds.
    // The promotion manager's clock; replaceable for tests.
    static std::function<std::int64_t()> NowSource;
    static std::int64_t Now();

private:
    bool isType(CapmaignTypes type) const;
};
KAZ_JSON_FIELDS(KazCampaign, campaignHashId, campaignid, startTime, endTime, campaignType, newsData, promoData,
                popupData, transactionData, rankEvent, league, battlepass)

}  // namespace kaz

JSON_ENUM_NAMES(kaz::CapmaignTypes, News, Promo, Popup, TransactionDefinition, RankEvent, League, Battlepass)
