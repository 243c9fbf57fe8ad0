/*
 * Plays numbered samples through the platform, passing no sample when audio is off.
 */
#include "board/sound.h"

#include "platform/platform.h"

SoundBank sounds{};

void playSound(Sfx number, float gain, float pan, float speed) {
  if (number < 0 || number >= sfxCount) return;
  I_PlaySample(sounds.audio ? sounds.samples[number] : nullptr, number, gain, pan, speed);
}
