#include <gtest/gtest.h>

#include <allegro5/allegro_audio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <vector>

#include "platform/platform.h"
#include "support/test_env.h"

namespace {

// A hung wait cannot be taken back: past its bound the test says so and ends the process.
void endWithin(std::future<void>& work, int seconds, const char* what) {
  if (work.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) return;
  std::fprintf(stderr, "%s did not end within %d s\n", what, seconds);
  std::_Exit(1);
}

// A quarter second of silence, as the game's samples are played.
ALLEGRO_SAMPLE* silence() {
  constexpr unsigned frames = 11025;
  auto* data = static_cast<int16_t*>(al_calloc(frames, sizeof(int16_t)));
  return al_create_sample(data, frames, 44100, ALLEGRO_AUDIO_DEPTH_INT16, ALLEGRO_CHANNEL_CONF_1, true);
}

}  // namespace

// The library's OpenAL voice sets the stopped flag of its mixer thread and
// wakes the stop's wait without the wait's lock, so the wake can come before
// the wait. Here the flag is set with no wake at all: the wait must still end.
TEST(SoundDevice, AWaitOnAConditionEndsThoughItsWakeWasLost) {
  ASSERT_TRUE(al_init());
  ALLEGRO_MUTEX* mutex = al_create_mutex();
  ALLEGRO_COND* cond = al_create_cond();
  volatile bool stopped = false;
  auto waiter = std::async(std::launch::async, [&] {
    al_lock_mutex(mutex);
    while (!stopped) al_wait_cond(cond, mutex);
    al_unlock_mutex(mutex);
  });
  al_rest(0.05);
  stopped = true;
  endWithin(waiter, 5, "a wait whose wake was lost");
  al_destroy_cond(cond);
  al_destroy_mutex(mutex);
}

// What a quit does to the sound device, again and again: it plays, rests
// once quiet, and the audio is shut down as the library's exit handler does,
// with the device resting or just woken.
TEST(SoundDevice, ShutsDownWithinBoundAfterRestingTwoHundredTimes) {
  ASSERT_TRUE(al_init());
  usePlatformForTests();
  auto rounds = std::async(std::launch::async, [] {
    for (int round = 0; round < 200; ++round) {
      ASSERT_TRUE(I_StartSound(13)) << "the tests play into a null sound device";
      ALLEGRO_SAMPLE* sample = silence();
      I_PlaySample(sample, 0, 1.0f, 0.0f, 1.0f);
      platform.clockNow += 1.0;
      I_RestSoundWhenQuiet();
      ASSERT_FALSE(al_get_voice_playing(al_get_default_voice())) << "round " << round << ": the device did not rest";
      if (round % 2) I_PlaySample(sample, 0, 1.0f, 0.0f, 1.0f);
      al_uninstall_audio();
    }
  });
  endWithin(rounds, 240, "200 rests and shut-downs of the sound device");
  rounds.get();
}
