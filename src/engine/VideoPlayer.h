#pragma once
// The video player of a scene object. This engine decodes no video: the
// component keeps the source and the playback settings and reports playing
// once Play is called on a prepared source.
#include <string>

#include "engine/Component.h"

namespace engine {

class VideoPlayer : public Component {
public:
    // The address of the clip.
    std::string Url;
    float PlaybackSpeed = 1.0f;
    bool IsLooping = false;

    void Prepare() { preparedUrl = Url; }
    void Play() { playingUrl = preparedUrl.empty() ? Url : preparedUrl; }
    void Stop() { playingUrl.clear(); }
    bool IsPlaying() const { return !playingUrl.empty(); }
    // What plays now; empty when stopped.
    const std::string& PlayingUrl() const { return playingUrl; }

private:
    std::string preparedUrl;
    std::string playingUrl;
};

}  // namespace engine
