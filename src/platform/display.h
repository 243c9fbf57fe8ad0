// The window or full screen, and the one picture every screen draws, of
// the program's picture size. A display of exactly that size draws on its back buffer; any other
// size draws into an off-screen picture that each flip shows scaled to fit,
// centred between black bars.
#pragma once

#include <allegro5/allegro.h>

#include "platform/program.h"

inline int pictureWidth() { return I_Program().pictureWidth; }
inline int pictureHeight() { return I_Program().pictureHeight; }

// Where the picture lies in a window of the given size: the largest size
// that fits with its shape kept, centred.
struct PictureFit {
  int x, y, width, height;
};
PictureFit fitPicture(int windowWidth, int windowHeight);

// Copies src over dst pixel for pixel (alpha included).
void copyPicture(ALLEGRO_BITMAP* src, ALLEGRO_BITMAP* dst);

// Full screen or a window, and the window's size: what the game asks for when
// it opens the display, and what it got.
struct DisplayShape {
  bool fullScreen = false;
  int windowWidth = 0;  // also while full screen: the size to go back to; 0 before a display, the picture's
  int windowHeight = 0;
};

// Opens the display asked for, a window at its size (made to fit the
// desktop) or a full-screen window at the desktop's size; a screen that
// cannot go full screen gets a window, never smaller than the smallest
// size given. The picture becomes the drawing target.
void openDisplay(const DisplayShape& wish, int smallestWidth, int smallestHeight);
void closeDisplay();
// Window to full screen or back. The display is made anew: pictures, fonts
// and samples are kept, and the frame last drawn is shown on the new one.
void toggleFullScreen();
// What the display is now; the window's size as the player left it.
DisplayShape displayShape();
// The display, null while none is open.
ALLEGRO_DISPLAY* gameDisplay();

// The bitmap that holds the picture: the back buffer or the off-screen one.
ALLEGRO_BITMAP* framePicture();
// Draw, flip, read back: true when the back buffer survived two flips.
bool displayKeepsBackBuffer();
void targetPicture();
bool pictureOffScreen();
// Shows the picture: takes any resize first, then flips. A target that was
// the picture is the picture again afterwards.
void showPicture();
// While held, the picture stays off-screen even at its own size, so that a
// screen drawing over its last frame never finds it moved to a back buffer
// that the display may not keep.
void holdPictureOffScreen(bool hold);

// The display's size in pixels; the picture's size without a display.
int displayWidth();
int displayHeight();
// Counts the displays made, so that what was learnt about one is not
// applied to the next.
int displaySerial();
