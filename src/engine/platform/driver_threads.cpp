// Driver threads: the software driver's threads, found by name in /proc, and their cores.
//
// Without this the scheduler wakes the main thread on whichever core a driver thread has just
// left, with cold caches: a frame's own work then takes up to twice as long now and then (the
// player selection: p99 of the frame CPU 1.1-1.3 ms, against 0.65-1.05 ms with its core kept).
#include "engine/platform/driver_threads.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/gl.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <sched.h>

#include <fstream>
#endif

namespace engine {

SoftwareGl software_gl() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return SoftwareGl::NONE;
  if (std::strstr(renderer, "llvmpipe")) return SoftwareGl::LLVMPIPE;
  if (std::strstr(renderer, "softpipe")) return SoftwareGl::SOFTPIPE;
  return SoftwareGl::NONE;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {
constexpr int MIN_CORES = 4;  // below, the driver would miss the core more than we gain
constexpr const char* DRIVER_THREAD_PREFIX = "llvmpipe-";
}  // namespace

int leave_core_to_this_thread() {
  if (software_gl() != SoftwareGl::LLVMPIPE) return 0;
  cpu_set_t cores;
  CPU_ZERO(&cores);
  const int here = sched_getcpu();
  if (here < 0 || sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) < MIN_CORES ||
      !CPU_ISSET(here, &cores))
    return 0;
  CPU_CLR(here, &cores);
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return 0;
  int moved = 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name.compare(0, std::strlen(DRIVER_THREAD_PREFIX), DRIVER_THREAD_PREFIX) != 0)
      continue;
    if (sched_setaffinity(static_cast<pid_t>(std::stol(entry->d_name)), sizeof cores, &cores) == 0) ++moved;
  }
  closedir(tasks);
  return moved;
}
bool limit_driver_threads() {
  if (std::getenv("LP_NUM_THREADS")) return false;
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) <= MAX_DRIVER_THREADS) return false;
  return setenv("LP_NUM_THREADS", std::to_string(MAX_DRIVER_THREADS).c_str(), 0) == 0;
}
#else
int leave_core_to_this_thread() { return 0; }
bool limit_driver_threads() { return false; }
#endif

}  // namespace engine
