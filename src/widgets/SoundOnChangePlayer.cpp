/*
 * Hands the clip to SoundManager, whose per-clip timer drops quick repeats.
 */
#include "widgets/SoundOnChangePlayer.h"

#include "widgets/SoundManager.h"

namespace pryl {

void SoundOnChangePlayer::OnValueChanged(const std::any&) { SoundManager::PlaySound(AudioClip); }

}  // namespace pryl
