// The game's sounds by number, and the sounds a step of the rules asks for:
// the board only names them, the play room plays them.
#pragma once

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

struct SoundCue {
  Sfx sfx;
  float gain, pan, speed;
};

// What the rules of one frame asked to be heard, in order. A fixed array:
// a frame asks for a few at most and the rules run hundreds of times a
// second. Past its room, cues are dropped rather than written out of bounds.
struct RuleSounds {
  static constexpr int room = 32;
  SoundCue cues[room];
  int count = 0;
  void add(Sfx sfx, float gain, float pan, float speed) {
    if (count < room) cues[count++] = {sfx, gain, pan, speed};
  }
};
