// BenchRecorder: what the harness measures for the benchmarks (bench/run): each frame's times
// written to a file, the way to the first presented frame, and the process's memory. Nothing
// here runs unless a --bench-... option asks for it.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/main_loop.h"

namespace engine {

/// Records frame times, start-up marks and memory for the benchmarks.
class BenchRecorder {
 public:
  /// Frames between two readings of the resident memory (a reading costs a file read).
  static constexpr int MEMORY_EVERY_FRAMES = 60;

  BenchRecorder() = default;
  ~BenchRecorder();
  BenchRecorder(const BenchRecorder&) = delete;
  BenchRecorder& operator=(const BenchRecorder&) = delete;

  /// Opens the frame file and writes its header line; false when it cannot be written.
  bool open_frames(const std::string& path);
  /// Writes one frame's line: game time at its end, physics steps, the parts in milliseconds
  /// (wall, then CPU), and the resident memory in KiB (read every MEMORY_EVERY_FRAMES frames).
  void write_frame(double game_time, const MainLoop::FrameTimes& times);

  /// Notes that a start-up stage ends now (the real clock).
  void mark(std::string stage);
  /// The start-up line: each stage's milliseconds, the first frame's milliseconds after the
  /// program's start and after the process's start, and its Unix time (for a launcher's own
  /// clock).
  std::string startup_line() const;
  /// The memory line: the game time, resident and peak resident memory in MiB.
  static std::string memory_line(double game_time);

  /// The calling thread's CPU seconds (0 where the system cannot tell).
  static double thread_cpu_seconds();
  /// Whether thread_cpu_seconds measures anything here.
  static bool has_thread_cpu_clock();
  /// Resident memory of the process in bytes (0 where unknown).
  static long long resident_bytes();
  /// The largest resident memory so far in bytes (0 where unknown).
  static long long peak_resident_bytes();
  /// Seconds since the process started, by the system's record (10 ms steps; -1 if unknown).
  static double seconds_since_process_start();

 private:
  std::FILE* _frames = nullptr;
  int _frame_count = 0;
  long long _resident_kib = 0;
  std::vector<std::pair<std::string, double>> _marks;  // stage, real seconds at its end
};

}  // namespace engine
