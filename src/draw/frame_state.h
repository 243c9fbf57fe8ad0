// The screens, fades and pictures that take over from play for a while are
// states that one ticker runs, a frame at a time: each frame runs the state's
// rules and draws its picture, and says how the frame ends. Only the ticker
// shows frames and rests, so the game clock and the frame skipping see one
// loop whatever is on screen.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "board/board.h"

// How a state's frame ends, after its rules and picture.
struct FrameEnd {
  enum class Pause {
    none,        // the next frame follows at once
    rest,        // a rest of `rest` seconds
    screenRest,  // a wait for input while input is at rest, else 1 ms
  };
  bool show = false;         // the screen surface is shown as the next frame
  bool heldDrawing = false;  // the frame held drawing (a sequence's last): let go once shown
  Pause pause = Pause::none;
  double rest = 0.0;
  // Rests the frame's rules take before it is shown, in their order. Each
  // stays a rest of its own: the game clock counts each in whole grains.
  std::array<double, 2> restsFirst{};
  int restsFirstCount = 0;
  bool backBufferOnly = false;  // shown as play draws it, with no screen surface around it

  void restFirst(double seconds) { restsFirst[restsFirstCount++] = seconds; }

  // A frame that showed nothing and goes straight on (a state that ended or
  // opened another).
  static FrameEnd none() { return {}; }
  // A screen's frame at rest on its picture: shown, then input waited for.
  static FrameEnd shownThenWait() { return {true, false, Pause::screenRest, 0.0}; }
  static FrameEnd shownThenRest(double seconds, bool held = false) { return {true, held, Pause::rest, seconds}; }
  static FrameEnd restOnly(double seconds) { return {false, false, Pause::rest, seconds}; }
  // Shown as play draws it, straight from the back buffer, then a rest.
  static FrameEnd backBufferThenRest(double seconds, bool held = false) {
    FrameEnd end = shownThenRest(seconds, held);
    end.backBufferOnly = true;
    return end;
  }
};

class ScreenStack;

class FrameState {
 public:
  virtual ~FrameState() = default;
  // Once on the stack: may open states over itself, which run first.
  virtual void enter(ScreenStack&) {}
  // One frame, while this state is on top.
  virtual FrameEnd tick(ScreenStack& stack) = 0;
  // Ended: leaves the stack as soon as nothing it opened is over it.
  bool done() const { return done_; }

 protected:
  void finish() { done_ = true; }

 private:
  bool done_ = false;
};

// Screens opened over one another; the top one runs. A state that ends by
// opening another stays under it, its scope still held, until that one ends.
// What its opener does once it has gone (thenDo) runs as it leaves, after its
// scope, before the next frame.
class ScreenStack {
 public:
  // The screens open over this board, which their fades show.
  explicit ScreenStack(const Board& scene) : scene_(scene) {}
  const Board& scene() const { return scene_; }
  void push(std::unique_ptr<FrameState> state, std::function<void()> thenDo = {}) {
    states_.push_back({std::move(state), std::move(thenDo)});
    states_.back().state->enter(*this);
    dropEnded();
  }
  bool empty() const { return states_.empty(); }
  FrameState& top() { return *states_.back().state; }
  void dropEnded() {
    while (!states_.empty() && states_.back().state->done()) {
      std::function<void()> thenDo = std::move(states_.back().thenDo);
      states_.pop_back();
      if (thenDo) thenDo();
    }
  }

 private:
  struct Opened {
    std::unique_ptr<FrameState> state;
    std::function<void()> thenDo;
  };
  const Board& scene_;
  std::vector<Opened> states_;
};
