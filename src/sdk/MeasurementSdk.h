#pragma once
// The on-device measurement component: started once on entering the first
// loading state; the privacy step waits until it reports ready.
namespace sdk {

class MeasurementSdk {
public:
    virtual ~MeasurementSdk() = default;

    // Starts measuring. Called from the main thread; later calls are harmless.
    virtual void Initialize() = 0;
    // Whether it is ready; any thread may ask.
    virtual bool IsReady() const = 0;
};

}  // namespace sdk
