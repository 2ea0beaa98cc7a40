#pragma once
// What a tap changed on screen: listens to the change notifications of every
// screen model below the roots it watches (the bound values the binding layer
// reports changed) and to the popups that open and close, and tells them in
// one line:
//
//   opened BuildingPopup; changed: Tutorial.CurrentStep -> 5, ActiveWorld.Money -> 0 (+3 more)
//
// Models made during the tap are not watched (their popup is named instead).
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Signal.h"

namespace engine::binding {
class Context;
class Member;
}

namespace qel::host {

class ScreenChanges {
public:
    ScreenChanges();
    ScreenChanges(const ScreenChanges&) = delete;
    ScreenChanges& operator=(const ScreenChanges&) = delete;

    // Listens to `base` and every model reachable from it; `path` is the
    // binding path of `base` ("" for the root, a popup's name). A model
    // already watched keeps the path it was first met under.
    void Watch(engine::binding::Context* base, const std::string& path);
    // Stops listening; the popups open now are compared with those at the
    // start, and values back where they were count as unchanged.
    void Stop();

    bool Empty() const { return changes.empty() && opened.empty() && closed.empty(); }
    // One line as above; at most `most` values, the rest counted.
    std::string Summary(std::size_t most = 6) const;
    // The paths whose values changed, in the order they first changed.
    std::vector<std::string> ChangedPaths() const;

private:
    struct Change {
        std::string Path;
        std::string Value;
        std::string Signature;
        std::string Initial;
    };
    void record(const engine::binding::Member& member, const std::string& path);

    std::vector<Change> changes;
    std::unordered_map<const engine::binding::Member*, std::string> initial;
    std::unordered_set<const engine::binding::Context*> watched;
    std::vector<std::string> popupsBefore;
    std::vector<std::string> opened;
    std::vector<std::string> closed;
    engine::Connections connections;
    bool stopped = false;
};

}  // namespace qel::host
