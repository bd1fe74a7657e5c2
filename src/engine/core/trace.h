// The trace: one JSON object per line for every game event worth asserting in tests.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Writes trace events ({"t": game seconds, "event": name, ...}) when a trace file is open.
class Trace {
 public:
  /// Sees every event as it happens (game seconds, name, fields), with or without a file.
  using Listener = std::function<void(double, std::string_view, const nlohmann::ordered_json&)>;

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
  /// Sets the one listener (a console printer, say); null removes it.
  static void set_listener(Listener listener);
  /// Formats one event line as written to the file (without the line feed).
  static std::string format(double t, std::string_view name, const nlohmann::ordered_json& fields);
};

}  // namespace engine
