#pragma once
// The ids of the test worlds' zones, buildings and routes, declared once so
// that every fixture and test names the same constants (a test brings in the
// ones it uses with `using testsupport::worldids::Forest;`).
namespace testsupport::worldids {

inline constexpr const char* World = "World0";
inline constexpr const char* Forest = "World0_Region0_Zone0";
inline constexpr const char* Town = "World0_Region0_Town1";
inline constexpr const char* Road = "World0_Route0";
inline constexpr const char* Lumberjack = "World0_Region0_Lumberjack";
inline constexpr const char* Hunter = "World0_Region0_Hunter";
inline constexpr const char* Campfire = "World0_Region0_Campfire";
inline constexpr const char* Sawmill = "World0_Region0_Sawmill";
inline constexpr const char* EventWorld = "Event0";
inline constexpr const char* EventRoute = "Event0_Route0";

}  // namespace testsupport::worldids
