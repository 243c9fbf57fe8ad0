// The game's samples, loaded at start-up, and playing them: a sample by
// number, or the sounds a step of the rules asked for.
#pragma once

#include <allegro5/allegro_audio.h>

#include "board/sound.h"

struct SoundBank {
  ALLEGRO_SAMPLE* samples[sfxCount];  // by Sfx number; null plays nothing
  bool audio;                         // a sound device was found
};

extern SoundBank sounds;

// Plays a sample by number, fire and forget.
void playSound(Sfx number, float gain, float pan, float speed);
// Plays what the rules asked for, in their order, and forgets it.
void playCues(RuleSounds& cues);
