#pragma once
// Base of the map nodes: the world map, its continents, their regions and
// their zones. A node is ticked by its owner, never by itself; its bound state
// is recomputed by those ticks.
//
// A tap on a node, or on its entry in the breadcrumb bar, is the bound
// command "OnOpenBreadCrumb": OnOpenBreadCrumb(false). The breadcrumb's
// entries are the nodes themselves, so the same command serves both.
//
// Nodes are held by std::shared_ptr (the breadcrumb and the open-layer
// properties refer to them that way).
#include <memory>
#include <optional>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Context.h"
#include "engine/binding/Property.h"

namespace qel::display {

class MapInteractableContext : public engine::binding::Context,
                               public std::enable_shared_from_this<MapInteractableContext> {
public:
    MapInteractableContext() = default;
    ~MapInteractableContext() override = default;

    // Localisation key of the node's name.
    engine::binding::Property<std::string> Title{this, "Title"};
    // The node, or a node below it, is new.
    engine::binding::Property<bool> HasNewContent{this, "HasNewContent", false};
    // Bound for the view; nothing in the game lights it.
    engine::binding::Property<bool> HasTutorialHighlight{this, "HasTutorialHighlight", false};
    // The tutorial points at the node's breadcrumb entry.
    engine::binding::Property<bool> HasBreadCrumbHighlight{this, "HasBreadCrumbHighlight", false};
    // Position of a continent in its world, from 1; 0 for other nodes.
    engine::binding::Property<int> Index{this, "Index", 0};
    // The current quest's product is made below this node.
    engine::binding::Property<bool> HasQuestItem{this, "HasQuestItem", false};
    // Pulsed false then true at the start of every fade of the world map.
    engine::binding::Property<bool> ToggleScroll{this, "ToggleScroll", false};

    // The tap on the node or on its breadcrumb entry.
    engine::binding::Command OnOpenBreadCrumbCommand{this, "OnOpenBreadCrumb", [this] { OnOpenBreadCrumb(false); }};

    // The player has opened the node in this run (not saved).
    bool PlayerHasVisited = false;
    // The node is the one the last quest claim unlocked.
    bool IsNew = false;
    // The node's design id; none for worlds.
    std::optional<std::string> ObjectId;

    // Opens the node (a tap, a breadcrumb entry, a link from another screen).
    virtual void OnOpenBreadCrumb(bool /*force*/) {}
    virtual void Update(float /*elapsed*/) {}
    // Replaces the root's breadcrumb with the path to this node.
    virtual void initBreadCrumb() {}
    // Recomputes HasNewContent.
    virtual void checkForNewContent() {}
    // Recomputes the tutorial highlights.
    virtual void updateTutorialState() {}

    // IsNew = the id is this node's (none matches only none).
    void SetIsNew(const std::optional<std::string>& newItemId) { IsNew = newItemId == ObjectId; }
};

}  // namespace qel::display
