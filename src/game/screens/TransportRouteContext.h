#pragma once
// One transport route of a zone: its vessels, its per-minute figures (what
// it moves against what the zone's factories put out), its rewarded-video
// speed boost, and the route line of the region map.
//
// Built by the zone screen model (one per route id of the zone's design, the
// last one kept) and ticked by it after the building panels, so the
// production figures are those of the same frame. The zone must outlive it.
// It holds the saved route and zones by shared pointer, so a world that
// leaves the save never leaves it dangling; a route the save or the design
// lacks leaves the model inert (logged once, figures at 0).
//
// Buttons (bound commands): OnVideo (the boost), CloseTransportPopup (does
// nothing); each vessel row has Upgrade.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "framework/VideoReward.h"
#include "game/TransportRouteDefinition.h"
#include "game/screens/TransportVesselContext.h"
#include "game/screens/RewardedVideoOffer.h"

namespace pryl {
class VideoLoadingAnimationHelper;
}

namespace qel {
class TransportRoute;
class Zone;
}

namespace qel::display {

class GlobalSpeedBoostContext;
class TurnOffAdsContext;
class ZoneContext;

class TransportRouteContext : public pryl::UpdatedContext, public pryl::VideoReward {
public:
    static constexpr const char* RewardIdPrefix = "TransportVideoReward_";
    static constexpr const char* PlacementPrefix = "DoubleSpeed_";
    // The fixed factor of the per-minute production figure.
    static constexpr double ProductionFactor = 0.25;

    TransportRouteContext(std::string routeId, ZoneContext* parentContext, std::string worldId);
    ~TransportRouteContext() override;

    // The route's id (the region map lists its routes by it).
    engine::binding::Property<std::string> RouteId{this, "RouteId"};
    engine::binding::Collection<std::shared_ptr<TransportVesselContext>> Vessels{this, "Vessels"};
    // Localisation keys of the zones' names (the regions' when both read alike).
    engine::binding::Property<std::string> StartZone{this, "StartZone"};
    engine::binding::Property<std::string> StartZoneIcon{this, "StartZoneIcon"};
    engine::binding::Property<std::string> EndZone{this, "EndZone"};
    engine::binding::Property<std::string> EndZoneIcon{this, "EndZoneIcon"};
    // Fraction of the current trip, 0..1.
    engine::binding::Property<double> Progress{this, "Progress", 0.0};
    engine::binding::Property<double> Capacity{this, "Capacity", 0.0};
    engine::binding::Property<double> TransportedPerMinute{this, "TransportedPerMinute", 0.0};
    engine::binding::Property<double> ProducedPerMinute{this, "ProducedPerMinute", 0.0};
    engine::binding::Property<bool> HighlightUpgrade{this, "HighlightUpgrade", false};
    engine::binding::Property<bool> HighlightStats{this, "HighlightStats", false};
    engine::binding::Property<std::string> BoostTimeLeft{this, "BoostTimeLeft"};
    // The saved end zone is unlocked.
    engine::binding::Property<bool> IsUnlocked{this, "IsUnlocked", false};
    engine::binding::Property<bool> IsAdRunning{this, "IsAdRunning", false};
    engine::binding::Property<bool> IsBuildingAdRunning{this, "IsBuildingAdRunning", false};
    engine::binding::Property<std::string> MaxBoostTime{this, "MaxBoostTime"};
    // Remote "CycleBoostStrength".
    engine::binding::Property<double> BoostStrength{this, "BoostStrength", 1.0};
    // The boost button is offered (tutorial past FTUE_TRANSPORT_EXPLAINATION).
    engine::binding::Property<bool> AdUnlocked{this, "AdUnlocked", false};
    // Share of the production the route carries, 0..1.
    engine::binding::Property<double> TransportedPercent{this, "TransportedPercent", 0.0};
    engine::binding::Property<bool> HasCharacterAssigned{this, "HasCharacterAssigned", false};
    engine::binding::Property<std::shared_ptr<GlobalSpeedBoostContext>> GlobalSpeedBoost{this, "GlobalSpeedBoost"};
    engine::binding::Property<std::shared_ptr<TurnOffAdsContext>> TurnOffAds{this, "TurnOffAds"};

    engine::binding::Command OnVideoCommand{this, "OnVideo", [this] { OnVideo(); }};
    engine::binding::Command CloseTransportPopupCommand{this, "CloseTransportPopup", [this] { CloseTransportPopup(); }};

    // The saved route (the world's own object); null when the save lacks it.
    std::shared_ptr<qel::TransportRoute> SaveRoute;
    // The design's trip time over BoostStrength (recomputed each tick).
    double CycleTime = 0;
    // The design record (a copy: a reload replaces the tables); null when
    // the design lacks the route.
    const qel::TransportRouteDefinition* Definition() const { return def ? &*def : nullptr; }

    void Update(float elapsed) override;
    // With remove-ads bought the boost is granted at once; else a video.
    void OnVideo();
    void CloseTransportPopup() {}
    ZoneContext* GetZoneContext() const { return zoneContext; }
    const std::string& WorldId() const { return worldId; }

    // VideoReward
    std::string RewardId() const override { return RewardIdPrefix + routeId; }
    std::string Placement() const override { return PlacementPrefix + routeId; }
    // Success restarts the boost at its full length and runs the rate simulation.
    void OnAfterVideo(bool success) override;

    // Seconds of one video boost (remote "CycleBoostTime").
    float BoostTime() const { return boostTime; }
    pryl::VideoLoadingAnimationHelper* VideoLoading() const { return videoOffer ? &videoOffer->Loading() : nullptr; }

private:
    int tutorialStep() const;
    void updateProduction();

    ZoneContext* zoneContext;
    std::string routeId;
    std::string worldId;
    std::optional<qel::TransportRouteDefinition> def;
    std::shared_ptr<qel::Zone> startZone;
    std::shared_ptr<qel::Zone> endZone;
    float boostTime = 0;
    std::unique_ptr<RewardedVideoOffer> videoOffer;
};

}  // namespace qel::display
