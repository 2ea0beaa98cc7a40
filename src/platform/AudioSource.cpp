/*
 * Tracks the living sound sources through their constructor and destructor.
 */
#include "platform/AudioSource.h"

#include <algorithm>

namespace pryl {

namespace {
// Created on first use, so even a global source finds it ready.
std::vector<AudioSource*>& live() {
    static std::vector<AudioSource*> sources;
    return sources;
}
}  // namespace

AudioSource::AudioSource() { live().push_back(this); }

AudioSource::~AudioSource() { std::erase(live(), this); }

const std::vector<AudioSource*>& AudioSource::All() { return live(); }

}  // namespace pryl
