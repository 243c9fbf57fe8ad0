/*
 * Draws the play clock and the mug and star counters, and works out their texts and colours.
 * clockTexts splits play seconds into three strings that drawClock draws from one point with
 * different alignments. countedMugs adds the current attempt's gain over the level's best to
 * mugTotal(), and mugShade and starShade pick each counter's colour from the level number. Both
 * drawing functions return at once when I_Drawing() is false or their font is not loaded.
 */
#include "draw/hud.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>
#include <cstdio>

#include "data/progress.h"
#include "data/text_table.h"
#include "draw/assets.h"
#include "draw/draw.h"
#include "draw/text_line.h"
#include "platform/platform.h"

namespace {

// Good is green and poor red; neutral, and any other value, falls to yellow.
ALLEGRO_COLOR shadeColour(CounterShade shade) {
  switch (shade) {
    case CounterShade::good: return al_map_rgb(20, 200, 20);
    case CounterShade::poor: return al_map_rgb(233, 33, 33);
    default: return al_map_rgb(222, 222, 22);
  }
}

// Yellow first, then the shade over it.
void drawCounter(int value, float y, CounterShade shade) {
  ALLEGRO_FONT* font = assets.fontRegular20;
  al_draw_textf(font, shadeColour(CounterShade::neutral), 312, y, ALLEGRO_ALIGN_RIGHT, "%d", value);
  // A neutral counter is drawn once; any other shade is drawn again over the same yellow digits,
  // right-aligned at x 312.
  if (shade != CounterShade::neutral) al_draw_textf(font, shadeColour(shade), 312, y, ALLEGRO_ALIGN_RIGHT, "%d", value);
}

}  // namespace

// For 3725 seconds: h 1, m 2, s 5 give " 1", ":02" and "     :05". All three are drawn from one x:
// hours right-aligned so they end there, minutes starting there, and the seconds pushed past the
// minutes by their five leading spaces.
ClockTexts clockTexts(int playSeconds) {
  int h = playSeconds / 3600, m = playSeconds % 3600 / 60, s = playSeconds % 60;
  char hours[24], minutes[8], seconds[16];
  std::snprintf(hours, sizeof hours, " %d", h);
  std::snprintf(minutes, sizeof minutes, m > 9 ? ":%d" : ":0%d", m);
  std::snprintf(seconds, sizeof seconds, s > 9 ? "     :%d" : "     :0%d", s);
  return {hours, minutes, seconds};
}

// Only on levels 1..50 does an attempt that beats the level's best count: with best 2 and
// attemptMugs 3 the total rises by 1, and an attempt at or below the best adds nothing.
int countedMugs(int attemptMugs) {
  int mugs = mugTotal();
  int level = game.currentLevel;
  if (level >= 1 && level <= 50 && progress.bestMugs[level] < attemptMugs) mugs += attemptMugs - progress.bestMugs[level];
  return mugs;
}

// On level 10 fewer than 20 mugs is poor and exactly 30 good. Above level 20 the count is never
// poor, and the most becomes 5 * level - 40, so level 30 is good at 110.
CounterShade mugShade(int mugs, int level) {
  if (level <= 20 && mugs < 2 * level) return CounterShade::poor;
  int most = level <= 20 ? 3 * level : 5 * level - 40;
  return mugs == most ? CounterShade::good : CounterShade::neutral;
}

// On level 7 fewer than 3 stars (7 / 2) is poor and 7 is good; no stars at all is poor even where
// level / 2 is 0.
CounterShade starShade(int stars, int level) {
  if (stars == 0 || stars < level / 2) return CounterShade::poor;
  return stars == level ? CounterShade::good : CounterShade::neutral;
}

void drawClock(int x, int y) {
  if (!I_Drawing() || !assets.fontBold22) return;
  // An own level shows its own seconds; otherwise the campaign's saved play time.
  ClockTexts t = clockTexts(ownLevelScene.active ? ownLevelScene.seconds : progress.playSeconds);
  ALLEGRO_FONT* font = assets.fontBold22;
  al_draw_text(font, al_map_rgb(44, 144, 11), x, y, 0, t.seconds.c_str());
  al_draw_text(font, al_map_rgb(9, 200, 9), x, y, 0, t.minutes.c_str());
  al_draw_text(font, al_map_rgb(9, 200, 9), x, y, ALLEGRO_ALIGN_RIGHT, t.hours.c_str());
}

void drawCounters(int attemptMugs) {
  if (!I_Drawing() || !assets.fontRegular20) return;
  // A 5 x 5 atlas patch tinted black at alpha 120 and stretched to 115 x 52 darkens the panel
  // under the counters, then a black outline is drawn around it.
  al_draw_tinted_scaled_bitmap(assets.atlas, al_map_rgba(0, 0, 0, 120), 0, 0, 5, 5, 208, 322, 115, 52, 0);
  al_draw_rectangle(208, 322, 323, 374, al_map_rgb(0, 0, 0), 2);
  ALLEGRO_COLOR grey = al_map_rgb(120, 120, 120);
  drawTextLine(assets.fontRegular20, grey, 216, 325, 0, 107);
  drawTextLine(assets.fontRegular20, grey, 216, 346, 0, 108);
  int mugs = countedMugs(attemptMugs), stars = starTotal();
  drawCounter(mugs, 325, mugShade(mugs, game.currentLevel));
  drawCounter(stars, 346, starShade(stars, game.currentLevel));
}
