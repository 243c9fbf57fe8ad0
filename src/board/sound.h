// The game's sounds: the samples by number, and playing one.
#pragma once

#include <allegro5/allegro_audio.h>

// Sample numbers: the number in each sample's file name.
enum Sfx : int {
  sfxFanfare = 0,
  sfxSlide = 1,
  sfxStep = 2,
  sfxPushStep = 3,
  sfxDeath = 4,
  sfxKeyChime = 5,
  sfxDoorChime = 6,
  sfxSplash = 7,
  sfxPickUp = 8,
  sfxLevelEnd = 9,
  sfxMusic = 10,
  sfxTrapOn = 11,
  sfxTrapOff = 12,
  sfxJump = 13,
  sfxCount = 14,
};

struct SoundBank {
  ALLEGRO_SAMPLE* samples[sfxCount];  // by Sfx number; null plays nothing
  bool audio;                         // a sound device was found
};

extern SoundBank sounds;

// Plays a sample by number, fire and forget.
void playSound(Sfx number, float gain, float pan, float speed);
