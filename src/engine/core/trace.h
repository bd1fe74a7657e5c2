// The trace: one JSON object per line for every game event worth asserting in tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Writes trace events ({"t": game seconds, "event": name, ...}) when a trace file is open.
class Trace {
 public:
  /// Opens (truncates) the trace file; returns false when it cannot be written.
  static bool open(const std::string& path);
  /// Closes the trace file.
  static void close();
  /// Whether events are being written.
  static bool enabled();
  /// Sets the game time stamped on the following events.
  static void set_time(double seconds);
  /// Writes one event with extra fields (an object; other values are ignored).
  static void event(std::string_view name, const nlohmann::ordered_json& fields = {});
  /// Formats one event line as written to the file (without the line feed).
  static std::string format(double t, std::string_view name, const nlohmann::ordered_json& fields);
};

}  // namespace engine
