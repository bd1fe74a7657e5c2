// The log: warnings and errors go to standard error (and the trace), printed lines to stdout.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Logs a warning (standard error, and a "log" trace event).
void log_warning(std::string_view text);
/// Logs an error (standard error, and a "log" trace event).
void log_error(std::string_view text);
/// Prints a line on standard output.
void print_line(std::string_view text);
/// Replaces where log lines go (tests capture them); null restores the default.
void set_log_sink(std::function<void(std::string_view level, std::string_view text)> sink);

}  // namespace engine
