#pragma once
// How the hub's child screen models reach the hub that made them: the hub
// outlives them in the normal case, but a popup's view may keep a child after
// the root has replaced the hub. The link then answers null.
#include <memory>

namespace kaz {

class KazContext;

struct KazHubLink {
    KazContext* Hub = nullptr;
    std::weak_ptr<int> Life;

    KazContext* Get() const { return Life.expired() ? nullptr : Hub; }
};

}  // namespace kaz
