/*
 * Defines plain data read from JSON, each struct followed by its list of field names. The rank
 * event, league and battle pass payloads extend KazPromo, so they carry a promoName and onlyOnce
 * of their own. A battle pass nests chapters, areas and trails by value, so a copy of it is a deep
 * one. Values are kept as they are given, without range checks.
 */
#pragma once
// The payloads a campaign carries, one member of KazCampaign per kind.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/TransactionDefinition.h"
#include "framework/kaz/BraskEventSettings.h"
#include "framework/kaz/KazJson.h"

namespace kaz {

// One call-to-action button of a news item.
struct KazCta {
    std::optional<std::string> text;
    std::optional<std::string> link;
};
KAZ_JSON_FIELDS(KazCta, text, link)

struct KazNews {
    // Preference key of the time the hub's news were last read.
    static constexpr const char* VESKHUB_NEWS_TIME_READ = "KAZ_NEWS_READ_TIME";

    std::optional<std::string> title;
    std::optional<std::string> text;
    // The picture's address.
    std::optional<std::string> image;
    // Empty for a news item without buttons.
    std::vector<KazCta> callToActions;
};
KAZ_JSON_FIELDS(KazNews, title, text, image, callToActions)

struct KazPromo {
    // The transaction id of the promotion.
    std::optional<std::string> promoName;
    bool onlyOnce = false;
};
KAZ_JSON_FIELDS(KazPromo, promoName, onlyOnce)

struct KazPopupSettings {
    bool openPopupAfterGameStarted = false;
    bool justOneTimeAvailable = false;
};
KAZ_JSON_FIELDS(KazPopupSettings, openPopupAfterGameStarted, justOneTimeAvailable)

// The content of a popup offer.
struct KazPopup {
    std::optional<std::string> promoURL;
    // Null unless set, so test it before reading the two flags; a missing object is not the same
    // as one with both flags false.
    std::shared_ptr<KazPopupSettings> settings;
    std::optional<std::string> title;
    std::optional<std::string> bundleReference;
    std::optional<std::string> saleBadgeText;
    std::optional<std::string> backgroundImage;
    std::optional<std::string> frameImage;
    std::optional<std::string> timeLeftImage;
    std::optional<std::string> iconPanelImage;
    std::optional<std::string> buttonImage;
    std::optional<std::string> buttonIcon;
};
KAZ_JSON_FIELDS(KazPopup, promoURL, settings, title, bundleReference, saleBadgeText, backgroundImage, frameImage,
                timeLeftImage, iconPanelImage, buttonImage, buttonIcon)

struct KazTransactionDefinitions {
    // Without a value no definitions were set, which differs from a set that is present but empty.
    std::optional<pryl::TransactionDefinitions> transactions;
};
KAZ_JSON_FIELDS(KazTransactionDefinitions, transactions)

struct KazRankEvent : KazPromo {
    double npcMultiplier = 1;
};
// Names only the added member; the two inherited ones come in through the base given as the second
// argument.
KAZ_JSON_FIELDS_DERIVED(KazRankEvent, KazPromo, npcMultiplier)

struct KazLeagueCampaign : KazPromo {
    std::optional<std::string> objectiveId;
    // Forms the end of LeagueId(): "gold" with season 3 gives "gold_3", and a missing objectiveId
    // gives "_3". The id is therefore never empty, and testing it for emptiness does not reveal a
    // missing objective.
    std::int32_t seasonIdx = 0;

    // objectiveId + "_" + seasonIdx.
    std::string LeagueId() const { return objectiveId.value_or("") + "_" + std::to_string(seasonIdx); }
};
KAZ_JSON_FIELDS_DERIVED(KazLeagueCampaign, KazPromo, objectiveId, seasonIdx)

struct KazEventTrail : BraskEventSettings {
    // The only member a trail adds; the rest is inherited with its defaults, such as a MaxLevel of
    // 120.
    std::optional<std::string> baseEventId;
};
// The base here is BraskEventSettings and not KazPromo, so a trail has no promoName.
KAZ_JSON_FIELDS_DERIVED(KazEventTrail, BraskEventSettings, baseEventId)

struct KazEventUnlockArea {
    std::int32_t requiredMedals = 0;
    std::vector<std::string> rewards;
    std::vector<KazEventTrail> trails;
};
KAZ_JSON_FIELDS(KazEventUnlockArea, requiredMedals, rewards, trails)

struct KazEventChapter {
    std::optional<std::string> chapterBaseName;
    std::int32_t chapterCounter = 0;
    std::int32_t chapterStartOffset = 0;
    std::int32_t chapterEndOffset = 0;
    std::vector<KazEventUnlockArea> areas;
};
KAZ_JSON_FIELDS(KazEventChapter, chapterBaseName, chapterCounter, chapterStartOffset, chapterEndOffset, areas)

// Read from the wire and kept; this game has no battle pass.
struct KazBattlepassCampaign : KazPromo {
    std::optional<std::string> battlepassSeasonId;
    std::optional<std::string> battlepassInfo;
    std::int32_t battlepassSeasonIdx = 0;
    std::vector<KazEventChapter> chapters;
};
KAZ_JSON_FIELDS_DERIVED(KazBattlepassCampaign, KazPromo, battlepassSeasonId, battlepassInfo, battlepassSeasonIdx,
                        chapters)

}  // namespace kaz
