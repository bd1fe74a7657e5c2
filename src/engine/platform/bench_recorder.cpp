// BenchRecorder: the frame file, start-up marks, and the system's clocks and memory figures
// (Linux's /proc; elsewhere they read as unknown).
#include "engine/platform/bench_recorder.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/platform/clock.h"

#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
constexpr double MS = 1000.0;

// A "Name:   123 kB" figure of /proc/self/status in bytes (0 when absent).
long long status_kib([[maybe_unused]] const char* name) {
#if defined(__linux__)
  std::ifstream f("/proc/self/status");
  std::string line;
  size_t n = std::strlen(name);
  while (std::getline(f, line)) {
    // The colon test stops a name from matching a longer field that merely begins with it. atoll
    // skips the blanks and stops before the unit, so "VmRSS:   5120 kB" returns 5120, and the
    // callers multiply that by 1024.
    if (line.compare(0, n, name) == 0 && line.size() > n && line[n] == ':')
      return std::atoll(line.c_str() + n + 1);
  }
#endif
  return 0;
}
}  // namespace

BenchRecorder::~BenchRecorder() {
  // _frames is null when no frame file was opened, and fclose must not be given null.
  if (_frames) std::fclose(_frames);
}

bool BenchRecorder::open_frames(const std::string& path) {
  _frames = std::fopen(path.c_str(), "w");
  if (!_frames) return false;
  // These eleven columns must keep the order of the values in write_frame.
  std::fputs("# t steps input_ms physics_ms process_ms draw_ms"
             " input_cpu_ms physics_cpu_ms process_cpu_ms draw_cpu_ms rss_kib\n",
             _frames);
  return true;
}

void BenchRecorder::write_frame(double game_time, const MainLoop::FrameTimes& t) {
  if (!_frames) return;
  // The count is tested before it goes up, so frames 0, 60, 120 and so on take a reading, and the
  // frames between repeat the last one.
  if (_frame_count++ % MEMORY_EVERY_FRAMES == 0) _resident_kib = resident_bytes() / 1024;
  std::fprintf(_frames, "%.4f %d %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %lld\n", game_time,
               t.physics_steps, t.input.wall * MS, t.physics.wall * MS, t.process.wall * MS,
               t.draw.wall * MS, t.input.cpu * MS, t.physics.cpu * MS, t.process.cpu * MS,
               t.draw.cpu * MS, _resident_kib);
}

void BenchRecorder::mark(std::string stage) { _marks.emplace_back(std::move(stage), Clock::real_seconds()); }

std::string BenchRecorder::startup_line() const {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  out << "bench-startup";
  double last = 0.0;
  for (const auto& [stage, at] : _marks) {
    // Marks hold absolute times, so each stage is the distance from the mark before it, and the
    // first counts from the clock's zero. Marks at 0.12 and 0.30 s print 120.00 and 180.00.
    out << ' ' << stage << "_ms=" << (at - last) * MS;
    last = at;
  }
  double now = Clock::real_seconds();
  out << " since_main_ms=" << now * MS;
  double since_start = seconds_since_process_start();
  // A negative value means the start is unknown, and the field is then left out of the line.
  if (since_start >= 0.0) out << " since_process_start_ms=" << since_start * MS;
  double unix_now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  out.precision(6);
  out << " unix_time=" << unix_now;
  return out.str();
}

std::string BenchRecorder::memory_line(double game_time) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(1);
  out << "bench-memory t=" << game_time << " rss_mib=" << resident_bytes() / 1048576.0
      << " peak_rss_mib=" << peak_resident_bytes() / 1048576.0;
  return out.str();
}

double BenchRecorder::thread_cpu_seconds() {
#if defined(__linux__)
  timespec ts{};
  // This clock counts only the time this thread spends running, so sleeping and the work of other
  // threads do not show in it.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
#else
  return 0.0;
#endif
}

bool BenchRecorder::has_thread_cpu_clock() {
#if defined(__linux__)
  return true;
#else
  return false;
#endif
}

long long BenchRecorder::resident_bytes() { return status_kib("VmRSS") * 1024; }

long long BenchRecorder::peak_resident_bytes() { return status_kib("VmHWM") * 1024; }

double BenchRecorder::seconds_since_process_start() {
#if defined(__linux__)
  // Field 22 of /proc/self/stat: the start in clock ticks after boot; the command name (field 2)
  // may hold spaces, so counting starts after its closing parenthesis.
  std::ifstream f("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The search runs from the end because the command name may itself contain a closing
  // parenthesis.
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // The text left begins with field 3, so the counter starts there and the last word read into
  // field is field 22.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  timespec boot{};
  // The start time is counted from boot with suspended time included, so the clock it is compared
  // with must include that time too.
  clock_gettime(CLOCK_BOOTTIME, &boot);
  double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  if (field.empty() || ticks <= 0) return -1.0;
  // With 500.25 s since boot, a start of 50000 ticks and 100 ticks a second, the process is 0.25 s
  // old.
  return static_cast<double>(boot.tv_sec) + boot.tv_nsec * 1e-9 - std::atof(field.c_str()) / ticks;
#else
  return -1.0;
#endif
}

}  // namespace engine
