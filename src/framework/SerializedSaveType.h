#pragma once
// How the framework reads and writes the wrapper values of the game's save
// without knowing the game's save class. The save root (CoreData<T>) and its
// wrapper both implement it. The save root is also what DataModel::Savedata
// holds, so it writes and reads its own JSON through the same interface.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/JsonFwd.h"
#include "engine/OrderedMap.h"

namespace pryl {

class GameSave;

class SerializedSaveType {
public:
    virtual ~SerializedSaveType() = default;

    // Number of saves begun; raised at the start of every cloud save.
    virtual std::int64_t SaveCount() const = 0;
    virtual void SetSaveCount(std::int64_t value) = 0;
    // Game time of the save (trusted-clock seconds).
    virtual double LastUpdateTime() const = 0;
    virtual void SetLastUpdateTime(double value) = 0;
    // The client's full version that last wrote the save; null before.
    virtual const std::optional<std::string>& Version() const = 0;
    virtual void SetVersion(std::optional<std::string> value) = 0;
    // Promotion name to its end in game time.
    virtual const engine::OrderedMap<std::string, double>& PastPromotions() const = 0;
    virtual engine::OrderedMap<std::string, double>& PastPromotions() = 0;
    virtual void SetPastPromotions(engine::OrderedMap<std::string, double> value) = 0;
    // Progress id to the Unix time it was first reached.
    virtual const engine::OrderedMap<std::string, std::int64_t>& ProgressPromoStartTimes() const = 0;
    virtual engine::OrderedMap<std::string, std::int64_t>& ProgressPromoStartTimes() = 0;
    virtual void SetProgressPromoStartTimes(engine::OrderedMap<std::string, std::int64_t> value) = 0;

    // The framework's part of the game's save; null where there is none.
    virtual GameSave* FrameworkSave() { return nullptr; }

    // The record's JSON object, and reading it back from a tree or from a
    // parsed document by the same rules (throws engine::JsonError on wrong
    // types; members missing from the text keep their values).
    virtual engine::Json WriteJson() const = 0;
    // The same object written straight to text: byte for byte the dump of WriteJson().
    virtual void WriteJson(engine::JsonWriter& out) const = 0;
    virtual void ReadJson(const engine::Json& j) = 0;
    virtual void ReadJson(const engine::JsonValue& j) = 0;
};

}  // namespace pryl
