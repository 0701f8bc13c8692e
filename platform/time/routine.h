// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <coroutine>
#include <exception>

namespace ml {

// Which clock a routine's wait runs on.
enum class WaitClock { None, GameTime, RealTime, Frame };

// A timed routine: a coroutine owned by a behaviour that waits in game time
// (stretched by the time scale, stopped at 0), in real time, or for one frame, and
// resumes between frames. Start it with Behaviour::StartRoutine; it runs at once up
// to its first wait. It ends with its owner's object being deactivated or destroyed.
//
//   Routine OnGameOver() {
//     co_await WaitReal(0.5f);
//     ...
//   }
class Routine {
 public:
  struct promise_type {
    WaitClock clock = WaitClock::None;
    double wakeAt = 0.0;    // game or real seconds since start
    double waitSeconds = 0.0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }
  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle;
    handle = nullptr;
    return h;
  }

 private:
  Handle handle;
};

// Waits; the wake time is computed by the scheduler from the frame's clocks.
struct RoutineWait {
  WaitClock clock;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().clock = clock;
    h.promise().waitSeconds = seconds;
    h.promise().wakeAt = -1.0;  // set by the scheduler
  }
  void await_resume() const noexcept {}
};

// Seconds of game time: stretched by the time scale, stopped while it is 0.
inline RoutineWait WaitGame(double seconds) { return {WaitClock::GameTime, seconds}; }
// Seconds of real time: runs on while the game is frozen.
inline RoutineWait WaitReal(double seconds) { return {WaitClock::RealTime, seconds}; }
// Until the next frame.
inline RoutineWait NextFrame() { return {WaitClock::Frame, 0.0}; }

}  // namespace ml
