// Between frames in which nothing can change the loops sleep until input
// comes or the next timed rule is due, instead of drawing the same picture
// hundreds of times a second. Frames with anything under way run as ever.
#pragma once

#include "board/frame_step.h"
#include "board/level_run.h"
#include "screens/screen_kit.h"

// Nothing under way that a frame moves on by itself: no level to load, no
// step, slide, fade, jump, door opening or final screen, and no frame left
// showing the clock's tick.
bool boardAtRest(const Level& level);

// Before a frame of play: while the last one left board and input at rest,
// sleeps until input or the next due moment. Water and beams change their
// picture only at their ticks, so an animated board is drawn 20 times a
// second, not at every display refresh.
void restBeforeFrame(const Level& level);
