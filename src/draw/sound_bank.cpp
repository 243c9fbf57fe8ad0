/*
 * Plays game samples by number, and plays then empties the sound cues that a step of the rules
 * queued, in their order.
 */
#include "draw/sound_bank.h"

#include "platform/platform.h"

SoundBank sounds{};

void playSound(Sfx number, float gain, float pan, float speed) {
  // Numbers outside the bank are dropped here.
  if (number < 0 || number >= sfxCount) return;
  I_PlaySample(sounds.audio ? sounds.samples[number] : nullptr, number, gain, pan, speed);
}

void playCues(RuleSounds& cues) {
  for (int i = 0; i < cues.count; ++i) playSound(cues.cues[i].sfx, cues.cues[i].gain, cues.cues[i].pan, cues.cues[i].speed);
  cues.count = 0;
}
