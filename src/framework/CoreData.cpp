/*
 * Moves the five wrapper values between a save record and JSON through the SerializedSaveType
 * interface, so the same code serves the save root and its wrapper. One templated member list
 * feeds both the tree and the text writer, which keeps their names and order alike.
 */
#include "framework/CoreData.h"

namespace pryl::detail {

namespace {

// One member list for the tree and for the text.
template <class J>
void writeWrapperValues(J& j, const SerializedSaveType& s) {
    using engine::json::WriteMember;
    WriteMember(j, "SaveCount", s.SaveCount());
    WriteMember(j, "LastUpdateTime", s.LastUpdateTime());
    WriteMember(j, "Version", s.Version());
    WriteMember(j, "PastPromotions", s.PastPromotions());
    WriteMember(j, "ProgressPromoStartTimes", s.ProgressPromoStartTimes());
}

}  // namespace

void WriteWrapperValues(engine::Json& j, const SerializedSaveType& s) { writeWrapperValues(j, s); }

void WriteWrapperValues(engine::JsonWriter& j, const SerializedSaveType& s) { writeWrapperValues(j, s); }

void WriteObjectMember(engine::Json& j, const char* name, const SerializedSaveType& s) { j[name] = s.WriteJson(); }

// The writer streams, so the key has to go out before the record writes its own object.
void WriteObjectMember(engine::JsonWriter& j, const char* name, const SerializedSaveType& s) {
    j.Key(name);
    s.WriteJson(j);
}

template <class J>
void ReadWrapperValues(const J& j, SerializedSaveType& s) {
    using engine::json::ReadMember;
    // Starts from the record's current value, which is then set back together with whatever
    // ReadMember changed.
    std::int64_t saveCount = s.SaveCount();
    ReadMember(j, "SaveCount", saveCount);
    s.SetSaveCount(saveCount);
    double lastUpdate = s.LastUpdateTime();
    ReadMember(j, "LastUpdateTime", lastUpdate);
    s.SetLastUpdateTime(lastUpdate);
    std::optional<std::string> version = s.Version();
    ReadMember(j, "Version", version);
    s.SetVersion(std::move(version));
    // A present map replaces the old one whole, with no merging. Without this test an absent
    // member would overwrite the record's map with the empty local one.
    if (j.contains("PastPromotions")) {
        engine::OrderedMap<std::string, double> past;
        ReadMember(j, "PastPromotions", past);
        s.SetPastPromotions(std::move(past));
    }
    if (j.contains("ProgressPromoStartTimes")) {
        engine::OrderedMap<std::string, std::int64_t> starts;
        ReadMember(j, "ProgressPromoStartTimes", starts);
        s.SetProgressPromoStartTimes(std::move(starts));
    }
}
// The template's body exists only here, so a further J type needs its own instantiation to link.
template void ReadWrapperValues(const engine::Json& j, SerializedSaveType& s);
template void ReadWrapperValues(const engine::JsonValue& j, SerializedSaveType& s);

}  // namespace pryl::detail
