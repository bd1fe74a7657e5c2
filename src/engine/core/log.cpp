// Log output, mirrored into the trace so tests can assert on warnings.
#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/trace.h"

namespace engine {

namespace {
// Warnings and errors share one helper that records a trace event and then passes the text to
// g_sink or, with no sink set, to stderr. Printed lines make the same choice with stdout but leave
// no trace event.
std::function<void(std::string_view, std::string_view)> g_sink;

void emit(std::string_view level, std::string_view prefix, std::string_view text) {
  Trace::event("log", {{"level", std::string(level)}, {"text", std::string(text)}});
  if (g_sink) {
    g_sink(level, text);
    return;
  }
  // The views need not end in a null byte, so each is bounded by its size.
  std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(),
               static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}
}  // namespace

void log_warning(std::string_view text) { emit("warning", "WARNING: ", text); }

void log_error(std::string_view text) { emit("error", "ERROR: ", text); }

void print_line(std::string_view text) {
  if (g_sink) {
    g_sink("print", text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void set_log_sink(std::function<void(std::string_view, std::string_view)> sink) {
  g_sink = std::move(sink);
}

}  // namespace engine
