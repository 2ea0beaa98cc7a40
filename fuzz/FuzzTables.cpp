// One design table replaced by the input (the selector picks which), then the
// whole set of tables loaded and checked as a start does.
#include <array>
#include <string>

#include "FuzzSupport.h"
#include "engine/Assets.h"
#include "game/Definitions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Init();
    static const std::array<const char*, 15> tables = {
        "Worlds",   "Continents",          "Regions",     "Zones",        "Buildings",
        "Factories", "Products",           "TransportRoutes", "TransportVessels", "Resources",
        "BuildingPanelOffset", "UnlockSteps", "Achievements", "Characters", "Events"};
    auto text = fuzzsupport::Text(data, size);
    const auto selector = fuzzsupport::TakeSelector(text);
    const std::string name = std::string(qel::Definitions::Folder) + tables[selector % tables.size()];
    engine::Assets::Override(name, std::string(text));
    (void)qel::Definitions::Load();
    qel::Definitions::Clear();
    engine::Assets::ClearOverrides();
    return 0;
}
