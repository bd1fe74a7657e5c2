// What every fuzz target shares: the FUZZ_TARGET entry point (libFuzzer's, or a named entry of
// the replay program that the normal build makes), a quiet log, a private scratch folder, and
// the cutting of one input into several files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// One target's work on one input.
using TargetFn = void (*)(std::string_view input);

/// Prepares the process once: the source tree as working directory, log lines swallowed.
void init_once();
/// Records a target of the replay program under its name (returns true, for static init).
bool register_target(const char* name, TargetFn fn);
/// A folder of this process's own for files the readers open; emptied on every call.
std::string scratch_dir();
/// Writes `content` to `path`, making the folders on the way.
void write_file(const std::string& path, std::string_view content);
/// Cuts an input at each line that is exactly SEPARATOR, into at least `parts` pieces.
std::vector<std::string_view> split(std::string_view input, size_t parts);
/// The lines of an input without their line feeds (the last one may be empty).
std::vector<std::string> lines(std::string_view input);

/// The line that separates the files of a multi-file input (rig and clips, and the like).
inline constexpr std::string_view SEPARATOR = "#----#";

}  // namespace fuzz

#ifdef WIMMEL_FUZZ_REPLAY
#define FUZZ_TARGET(name)                                                             \
  static void fuzz_target_##name(std::string_view input);                            \
  [[maybe_unused]] static const bool fuzz_registered_##name =                        \
      fuzz::register_target(#name, fuzz_target_##name);                              \
  static void fuzz_target_##name(std::string_view input)
#else
#define FUZZ_TARGET(name)                                                             \
  static void fuzz_target_##name(std::string_view input);                            \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {           \
    fuzz::init_once();                                                                \
    fuzz_target_##name(std::string_view(reinterpret_cast<const char*>(data), size)); \
    return 0;                                                                         \
  }                                                                                   \
  static void fuzz_target_##name(std::string_view input)
#endif

/// A broken promise of a reader: abort, so that the fuzzer keeps the input as a crash.
#define FUZZ_CHECK(cond)                                                              \
  do {                                                                                \
    if (!(cond)) fuzz::fail(#cond, __FILE__, __LINE__);                              \
  } while (0)

namespace fuzz {
/// Prints the broken condition and aborts.
[[noreturn]] void fail(const char* what, const char* file, int line);
}  // namespace fuzz
