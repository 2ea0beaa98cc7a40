#pragma once
// A sound. Nothing sounds here: a clip is a name and a length.
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
    std::string Name;
    float Length = 1;
};

using AudioClipHandle = std::shared_ptr<const AudioClip>;

inline AudioClipHandle MakeAudioClip(std::string name, float length = 1) {
    return std::make_shared<AudioClip>(AudioClip{std::move(name), length});
}

}  // namespace engine
