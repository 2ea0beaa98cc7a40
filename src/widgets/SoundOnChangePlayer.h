#pragma once
// Plays AudioClip as an effect whenever the bound value changes, whatever
// the value.
#include <any>

#include "engine/AudioClip.h"
#include "engine/binding/ValueSetter.h"

namespace pryl {

class SoundOnChangePlayer : public engine::binding::ValueSetter<std::any> {
public:
    engine::AudioClipHandle AudioClip;

protected:
    void OnValueChanged(const std::any& newValue) override;
};

}  // namespace pryl
