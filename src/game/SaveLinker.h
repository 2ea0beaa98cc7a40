#pragma once
// The one place that rebuilds the runtime links of a game save:
//   Zone            definition, TransportRouteOutgoing, TransportRoutesIngoing (and IsEventZone)
//   TransportRoute  definition, StartZone, EndZone (PrioritizedProducts emptied)
//   Character       definition, AssignedBuilding / AssignedTransportRoute
//   Building, TransportRoute  AssignedCharacter
// Every link is first cleared, so links into objects that a rebuilt world
// dropped never survive. Call it after a load, after an event world is added
// or removed, after prestige and after the design tables were reloaded.
//
// Damaged saves are repaired on the way, each with a logged warning: null
// entries in the save's maps are dropped, and enumeration numbers that name
// no member are put back to a default. A character whose workplace already
// has another character stays unlinked (its id stays saved).
#include "game/RelinkReport.h"

namespace qel {

class QelGameSave;

class SaveLinker {
public:
    static RelinkReport Relink(QelGameSave& save);
};

}  // namespace qel
