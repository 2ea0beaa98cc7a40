#pragma once
// Short steps over MapFixture shared by the map tests.
#include <filesystem>
#include <memory>
#include <string>

#include "MapFixture.h"
#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Profile.h"
#include "framework/GenericPopupContext.h"
#include "game/Zone.h"
#include "game/screens/BackKey.h"

namespace mapfixture {

constexpr float FrameTime = 0.05f;

// One press of the back key, seen by the next frame.
inline void Back(MapFixture& map) {
    qel::display::BackKey::Press();
    map.Frames.Step(1, FrameTime);
}

// A tap by path, then the whole fade.
inline void Tap(MapFixture& map, const std::string& path) {
    EXPECT_TRUE(map.Invoke(path)) << path;
    map.FinishFade();
}

inline std::filesystem::path SaveFile() { return engine::Profile::DataPath() / "save.dat"; }

inline void SetZoneUnlocked(MapFixture& map, const std::string& zoneId, bool unlocked,
                            const std::string& worldId = "World0") {
    map.Game.World(worldId).Zones.At(zoneId)->Unlocked = unlocked;
}

// Tables in which World0_Continent0 holds two regions (World0_Region0 and
// World0_Region1) and the world lists only it and World0_Continent2.
inline void UseTwoRegionContinent() {
    auto worlds = engine::json::Parse(engine::Assets::LoadText("Definitions/Worlds").value_or("{}"));
    auto continents = engine::json::Parse(engine::Assets::LoadText("Definitions/Continents").value_or("{}"));
    ASSERT_TRUE(worlds && continents);
    (*worlds)["World0"]["Continents"] = engine::Json::array({"World0_Continent0", "World0_Continent2"});
    (*continents)["World0"]["World0_Continent0"]["Regions"] = engine::Json::array({"World0_Region0", "World0_Region1"});
    engine::Assets::Override("Definitions/Worlds", engine::json::Dump(*worlds));
    engine::Assets::Override("Definitions/Continents", engine::json::Dump(*continents));
}

inline void OpenGeneric(MapFixture& map) {
    map.Popups.OpenPopup("Generic", std::make_shared<pryl::GenericPopupContext>(&map.Popups, "T", "X"));
}

}  // namespace mapfixture
