#pragma once
// The small popup "CloudSaveResult" after a manual cloud save from the
// options: which of the local and the cloud save succeeded.
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {

class PopupManager;

class CloudSaveResultContext : public UpdatedContext {
public:
    static constexpr const char* PopupName = "CloudSaveResult";

    CloudSaveResultContext(bool cloudSaveDone, bool localSaveDone, PopupManager* popupManager);

    engine::binding::Property<bool> CloudSaveDone{this, "CloudSaveDone", false};
    engine::binding::Property<bool> LocalSaveDone{this, "LocalSaveDone", false};
    engine::binding::Command CloseWindow{this, "CloseWindow", [this] { close(); }};

    void Update(float /*elapsed*/) override {}

private:
    void close();

    PopupManager* popupManager;
};

}  // namespace pryl
