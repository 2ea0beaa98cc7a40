#pragma once
// The measurement component of this game: ready at all times, started or not.
#include <atomic>

#include "sdk/MeasurementSdk.h"

namespace sdk {

class NullMeasurementSdk : public MeasurementSdk {
public:
    void Initialize() override;
    bool IsReady() const override { return true; }
    bool Initialized() const { return initialized.load(); }

private:
    std::atomic<bool> initialized{false};
};

}  // namespace sdk
