#pragma once

// Counters for the whole-program measurements, written as text lines to the
// file named by $LEMNISKATA_BENCH_OUT (standard error without it):
//   start T0 ENTRY           T0 from bench_launch (0 if none), ENTRY = static init
//   paint BEGIN DONE         first paint event of a window, and the moment
//                            it has been flushed (under callgrind a dump of
//                            the instructions so far, "first paint", is
//                            written just before this line)
//   mark N NOW TICKS DRAWN CPU MAXRSS H0..H50
//                            on the N-th SIGUSR1: ticks so far, those that
//                            drew, process CPU time, ru_maxrss (KiB), and the
//                            intervals between drawing ticks in 0.1 ms
//                            buckets (H50 = 5 ms or more)
//   key N T                  after mark N: the last key release reached the
//                            application at T (0 if none yet)
//   drawtimes N T0 T1 ...    after mark N, when anything drew: the times of
//                            the first 256 drawing ticks
//   gap N LONGEST NOW LAST   after mark N: the longest interval between two
//                            ticks, drawing or not, since mark N-1 (0 if
//                            fewer than two), the time now and of the last
//                            tick; a loop that is stuck shows as NOW - LAST
// Times are CLOCK_MONOTONIC and CPU times in nanoseconds. SIGUSR1 is blocked
// in every thread from static initialisation on and taken by one thread that
// sleeps in sigwait, so the counters cost nothing between marks.
namespace BenchProbe {

// Once a QApplication exists. Later calls do nothing.
void Start();

// After each tick of the measured timer, on the GUI thread.
void Tick(bool drawing);

}  // namespace BenchProbe
