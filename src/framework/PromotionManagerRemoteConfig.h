#pragma once
// The promotion manager whose promotions are described by remote
// configuration; used when a scene carries it in place of the network one.
//
// The remote text "PromoDefinitions" lists keys (","-separated); each key's
// remote text lists definition strings (","-separated), taken in order.
// Nothing is trimmed. A definition string is "start-end-name-flags": start
// and end decimal numbers (minutes unless IsNetworkTime, then Unix seconds),
// the name a transaction id (it cannot contain "-"), the flags an unsigned
// decimal integer of PromoFlags. A string of another shape, or whose numbers
// do not read, is skipped with a warning. The list is read again after every
// completed remote refresh.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/PromotionManager.h"

namespace pryl {

class PromotionManagerRemoteConfig : public PromotionManager {
public:
    enum PromoFlags : std::uint64_t {
        OnlyOnce = 1,
        EndIsDuration = 2,
        IsUserTime = 4,
        IsNetworkTime = 8,
        IsTimeSinceLastPromo = 16,
        OnlyWillSpend = 32,
        OnlyWillChurn = 64,
        OnlyNeverPaid = 128,
        OnlyPaid = 256,
        Min3d = 512,
        Min7d = 1024,
        Duration15Min = 2048,
    };

    struct PromoDefinition {
        std::string PromoName;
        double PromoStart = 0;  // seconds
        double PromoEnd = 0;    // seconds
        std::uint64_t Flags = 0;

        bool FlagOnlyOnce() const { return Flags & OnlyOnce; }
        bool FlagEndIsDuration() const { return Flags & EndIsDuration; }
        bool FlagIsUserTime() const { return Flags & IsUserTime; }
        bool FlagIsNetworkTime() const { return Flags & IsNetworkTime; }
        bool FlagIsTimeSinceLastPromo() const { return Flags & IsTimeSinceLastPromo; }
        bool FlagOnlyWillSpend() const { return Flags & OnlyWillSpend; }
        bool FlagOnlyWillChurn() const { return Flags & OnlyWillChurn; }
        bool FlagOnlyNeverPaid() const { return Flags & OnlyNeverPaid; }
        bool FlagOnlyPaid() const { return Flags & OnlyPaid; }
        bool FlagMin3d() const { return Flags & Min3d; }
        bool FlagMin7d() const { return Flags & Min7d; }
        bool FlagDuration15Min() const { return Flags & Duration15Min; }
    };

    static const std::vector<std::string> EMPTY_ARRAY;

    // The definition of a string, or nullopt (with a warning) when it is not
    // one.
    static std::optional<PromoDefinition> createDefinitionFromString(std::string_view text);

    std::optional<std::string> getCampaignId(std::string_view promoName) override;
    std::optional<std::string> checkForNewPromo(SerializedSaveType& saveType, std::string_view promoProperty) override;
    double GetTimeToPromoStart(const SerializedSaveType& saveType, std::string_view promoName) override;
    std::optional<std::string> GetFirstPromoWithoutTransaction() override;

    // The definitions, read again when the configuration has changed.
    const std::vector<PromoDefinition>& getPromos();

private:
    // Seconds the definition may run as a promotion now; 0 when it may not.
    double shouldShowPromo(const SerializedSaveType& saveType, const PromoDefinition& definition) const;
    // Tests 2 to 9 of eligibility (all but the definition and the time).
    bool passesConditions(const SerializedSaveType& saveType, const PromoDefinition& definition) const;

    int constantsVersion = -1;
    std::vector<PromoDefinition> userPromos;
};

}  // namespace pryl
