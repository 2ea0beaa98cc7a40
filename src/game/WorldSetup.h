#pragma once
// A world built from the design tables: its zones with their buildings,
// storage and priorities, its transport routes, and the characters the save
// lacks. Adding keeps what a world holds already, so a newer design's zones
// and routes are appended to an older save.
#include <string>

namespace qel {

class QelGameSave;
class World;

class WorldSetup {
public:
    // The world every game starts in, and the building open in it from the start.
    static constexpr const char* MainWorld = "World0";
    static constexpr const char* FirstBuilding = "World0_Region0_Lumberjack";

    // Adds the zones of the design that the world lacks; `firstBuilding` and
    // its zone start unlocked. Adds the characters the save lacks, and with
    // the tester's "SkipTutorial" switch on, finishes the tutorial.
    static void AddZones(QelGameSave& save, World& world, const std::string& worldId,
                         const std::string& firstBuilding);
    // Adds the routes of the design that the world lacks.
    static void AddTransports(World& world, const std::string& worldId);
    // Adds every character of the design that the save lacks.
    static void AddCharacters(QelGameSave& save);
};

}  // namespace qel
