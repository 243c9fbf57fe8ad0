// The built sounds: short, clean and equally loud effects, and a tune of
// about a minute, all loading.
#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/media_files.h"

namespace {

class MediaSounds : public MediaFilesTest {};

// One parsed WAV file; the fields stay zero and samples stay empty when the file is not RIFF/WAVE,
// so the tests' format checks fail on it.
struct Wave {
  int rate = 0, channels = 0, bits = 0;
  std::vector<double> samples;  // -1..1
};

Wave readWave(const std::string& path) {
  Wave w;
  std::string b = readFile(path);
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
  auto u16 = [&](size_t at) { return unsigned(uint8_t(b[at])) | unsigned(uint8_t(b[at + 1])) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  // Walks the chunks that follow the 12-byte RIFF header; each chunk is a 4-byte id and a 4-byte
  // little-endian length.
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    size_t len = u32(at + 4);
    if (id == "fmt ") {
      // Offsets count from the chunk start, so its body begins at at + 8: channels sit 2 bytes
      // into the body, the rate 4 bytes in and the bit depth 14 bytes in.
      w.channels = int(u16(at + 10));
      w.rate = int(u32(at + 12));
      w.bits = int(u16(at + 22));
    } else if (id == "data" && w.bits == 16) {
      for (size_t i = 0; i + 1 < len && at + 8 + i + 1 < b.size(); i += 2)
        w.samples.push_back(int16_t(u16(at + 8 + i)) / 32768.0);
    }
    // Odd-length chunks carry one pad byte, so a length of 5 moves on 14 bytes.
    at += 8 + len + (len & 1);
  }
  return w;
}

TEST_F(MediaSounds, SoundEffectsAreShortCleanAndEquallyLoud) {
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) {
    std::string name = "samp/s" + std::to_string(n) + ".wav";
    Wave w = readWave(mediaPath(name));
    ASSERT_EQ(w.bits, 16) << name;
    ASSERT_EQ(w.channels, 1) << name;
    ASSERT_FALSE(w.samples.empty()) << name;
    // Dividing the count by the rate is the duration only because the file is mono: 22050 samples
    // at 44100 Hz give 0.5 s.
    double seconds = double(w.samples.size()) / w.rate;
    EXPECT_GT(seconds, 0.05) << name;
    EXPECT_LT(seconds, 2.5) << name;
    double peak = 0, loudest = 0;
    for (double s : w.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 0.95) << name << " clips";
    // loudness over the part that sounds (above 5 % of the peak)
    double sum = 0;
    int count = 0;
    // The cut at 5 % of the peak keeps leading and trailing silence from lowering the average.
    for (double s : w.samples)
      if (std::fabs(s) > 0.05 * peak) sum += s * s, ++count;
    loudest = std::sqrt(sum / count);
    // RMS in dB of full scale: an RMS of 0.2 gives about -14 dB, inside the allowed band.
    double db = 20 * std::log10(loudest);
    EXPECT_GT(db, -20.0) << name << " too quiet";
    EXPECT_LT(db, -12.0) << name << " too loud";
    // no click: it starts and ends at silence
    EXPECT_LT(std::fabs(w.samples.front()), 0.01) << name;
    EXPECT_LT(std::fabs(w.samples.back()), 0.01) << name;
  }
}

TEST_F(MediaSounds, SamplesLoadAndTheMusicIsAnOggVorbisTuneOfAboutAMinute) {
  std::string bytes = readFile(mediaPath("samp/Jeszcze po kropelce.ogg"));
  ASSERT_GT(bytes.size(), 4u);
  EXPECT_EQ(bytes.compare(0, 4, "OggS"), 0);
  EXPECT_NE(bytes.find("vorbis"), std::string::npos);
  // The header checks above still run where audio cannot be installed.
  if (!al_install_audio() || !al_init_acodec_addon()) GTEST_SKIP() << "no audio here to decode the sounds";
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) {
    ALLEGRO_SAMPLE* effect = al_load_sample(mediaPath("samp/s" + std::to_string(n) + ".wav").c_str());
    EXPECT_NE(effect, nullptr) << "s" << n << ".wav";
    if (effect) al_destroy_sample(effect);
  }
  ALLEGRO_SAMPLE* tune = al_load_sample(mediaPath("samp/Jeszcze po kropelce.ogg").c_str());
  ASSERT_NE(tune, nullptr);
  // The length counts sample frames, so dividing by the frequency gives seconds.
  double seconds = double(al_get_sample_length(tune)) / al_get_sample_frequency(tune);
  EXPECT_GT(seconds, 45.0);
  EXPECT_LT(seconds, 90.0);
  al_destroy_sample(tune);
}

}  // namespace
