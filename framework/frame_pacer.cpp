// Frame pacing: sleep until the next frame is due.
#include "frame_pacer.h"

#include <thread>

FramePacer::FramePacer(double frames_per_second)
    : period(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / frames_per_second))) {}

FramePacer::Clock::duration FramePacer::time_left(Clock::time_point now) const {
  return due_ > now ? due_ - now : Clock::duration::zero();
}

FramePacer::Clock::time_point FramePacer::advance(Clock::time_point now) {
  // On time or a little late (a sleep overshoots): keep the rhythm. A whole period late (a slow
  // frame, or the first call): restart from now, so a stall is followed by one normal period, not
  // by a burst of frames catching up.
  due_ = now - due_ < period ? due_ + period : now + period;
  return due_;
}

void FramePacer::wait() {
  const Clock::time_point now = Clock::now();
  const Clock::duration left = time_left(now);
  if (left > Clock::duration::zero()) std::this_thread::sleep_for(left);
  advance(Clock::now());
}
