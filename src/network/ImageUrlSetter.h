#pragma once
// Puts a picture downloaded from a bound address on an image, once in its
// life: while it loads, an optional spinner turns; a download that fails
// (no answer, an error status, a body that is no picture) changes nothing
// and the next change of the address tries again. After a success later
// addresses are ignored. The download stops with the component.
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "engine/binding/ValueSetter.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace kaz {

class ImageUrlSetter : public engine::binding::ValueSetter<std::string> {
public:
    // The image the picture goes on; the one on this object when unset.
    engine::Image* Target = nullptr;
    // Shown while the picture loads (optional).
    engine::Image* SpinnerImage = nullptr;

    void Start() override;

    bool ImageAlreadyDownloaded() const { return imageAlreadyDownloaded; }

protected:
    void OnValueChanged(const std::string& value) override;

private:
    engine::Routine download(std::string address);

    engine::Animator* spinnerAnimator = nullptr;
    bool imageAlreadyDownloaded = false;
};

}  // namespace kaz
