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

}  // namespace engine
