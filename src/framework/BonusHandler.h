#pragma once
// One source of bonuses (a kind of boost, a premium multiplier, a family of
// achievements), possibly with several sub-types, one per building, route or
// product. The game derives its handlers from this class and registers one
// per bonus type with its bonus manager.
//
// A handler that overrides one of the GetTimeRemaining overloads should bring
// the other into scope (`using BonusHandler::GetTimeRemaining;`).
#include <cstdint>
#include <string>

namespace pryl {

class BonusType;

class BonusHandler {
public:
    virtual ~BonusHandler() = default;
    BonusHandler() = default;
    BonusHandler(const BonusHandler&) = delete;
    BonusHandler& operator=(const BonusHandler&) = delete;

    // Seconds left of the bonus of that sub-type.
    virtual double GetRemainingBonusTime(const std::string& subtype) = 0;
    // Set-up, once every handler of the manager is registered.
    virtual void Init() = 0;
    // Recomputes the effect of that sub-type.
    virtual void UpdateBonusEffect(const std::string& subtype) = 0;
    // The factor this handler applies to a resource.
    virtual double GetMultiplierByResource(const std::string& resource) = 0;
    // The factor of one sub-type.
    virtual double GetMultiplierBySubtype(const std::string& subtype) = 0;
    // The remaining time at a moment of game time; by default the time now.
    virtual double GetTimeRemaining(const std::string& subtype, double time);
    // The remaining time of the default sub-type.
    virtual double GetTimeRemaining(double time);
    // The factor at a moment of game time; by default the factor now.
    virtual double GetMultiplierForTime(const std::string& subtype, double time);
    virtual bool HandlerSupportsResource(const std::string& resource);

    const BonusType* GetBonusType() const { return type; }

    // Changes whenever the handler's effects change (a stage reached, a
    // boost set), so that the manager knows its cached products are stale.
    std::uint64_t EffectVersion() const { return effectVersion; }

protected:
    void EffectChanged() { ++effectVersion; }

    // Set by the subclass.
    const BonusType* type = nullptr;
    // The default sub-type.
    std::string subtype;
    // What the effect applies to.
    std::string EffectType;

private:
    std::uint64_t effectVersion = 0;
};

}  // namespace pryl
