// CPU time of the calling thread and of the whole process, and wall time, in milliseconds.
#pragma once

#include <time.h>

namespace CpuClock {

inline double Read(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}
inline double ThreadMs() { return Read(CLOCK_THREAD_CPUTIME_ID); }
inline double ProcessMs() { return Read(CLOCK_PROCESS_CPUTIME_ID); }
inline double WallMs() { return Read(CLOCK_MONOTONIC); }

}  // namespace CpuClock
