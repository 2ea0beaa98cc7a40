#include "framework/CoreData.h"

namespace pryl::detail {

void WriteWrapperValues(engine::Json& j, const SerializedSaveType& s) {
    using engine::json::WriteMember;
    WriteMember(j, "SaveCount", s.SaveCount());
    WriteMember(j, "LastUpdateTime", s.LastUpdateTime());
    WriteMember(j, "Version", s.Version());
    WriteMember(j, "PastPromotions", s.PastPromotions());
    WriteMember(j, "ProgressPromoStartTimes", s.ProgressPromoStartTimes());
}

template <class J>
void ReadWrapperValues(const J& j, SerializedSaveType& s) {
    using engine::json::ReadMember;
    std::int64_t saveCount = s.SaveCount();
    ReadMember(j, "SaveCount", saveCount);
    s.SetSaveCount(saveCount);
    double lastUpdate = s.LastUpdateTime();
    ReadMember(j, "LastUpdateTime", lastUpdate);
    s.SetLastUpdateTime(lastUpdate);
    std::optional<std::string> version = s.Version();
    ReadMember(j, "Version", version);
    s.SetVersion(std::move(version));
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
template void ReadWrapperValues(const engine::Json& j, SerializedSaveType& s);
template void ReadWrapperValues(const engine::JsonValue& j, SerializedSaveType& s);

}  // namespace pryl::detail
