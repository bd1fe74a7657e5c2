// Driver threads: which software GL driver draws, and keeping its threads off the main
// thread's core.
#pragma once

namespace engine {

/// The software GL driver of the context current on this thread (none: a graphics card's).
enum class SoftwareGl { NONE, LLVMPIPE, SOFTPIPE };
SoftwareGl software_gl();

/// With a software GL driver current on this thread (llvmpipe, which runs a thread per core and
/// fills every core with each frame): moves the driver's threads off the core this thread runs
/// on, so that this thread finds its core free, and its caches warm, whenever it wakes from
/// waiting on them. Returns how many threads it moved: none with another driver, on fewer than
/// four cores, or where the threads cannot be found by name (outside Linux).
int leave_core_to_this_thread();

/// At most this many threads for llvmpipe, which otherwise runs one per core. Before the GL
/// driver loads (at start-up), unless the player chose a number (LP_NUM_THREADS) or the machine
/// has no more cores than this. A frame of this game fills a few dozen of the driver's 64 x 64
/// tiles, and the thread that draws wakes every driver thread for each batch of work: on 15
/// cores, 8 threads took a match from 0.42 to 0.37 of a core and its frames' own CPU time down
/// by a tenth, while the heaviest frames (a scene's first, which fill every pixel of several
/// layers) took 12 to 19 ms instead of 12 to 14.
constexpr int MAX_DRIVER_THREADS = 8;
/// Sets that limit for this process; true when it set it.
bool limit_driver_threads();

}  // namespace engine
