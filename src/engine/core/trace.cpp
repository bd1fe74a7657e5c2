// Trace output: a line-buffered file of JSON objects.
#include "engine/core/trace.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
// Keeps one output file, one game clock and one listener for the whole program. Each event goes to
// the listener first, then, if a file is open, is formatted with the current clock and written as
// a line.
std::FILE* g_file = nullptr;
double g_time = 0.0;
Trace::Listener g_listener;
}  // namespace

bool Trace::open(const std::string& path) {
  close();
  g_file = std::fopen(path.c_str(), "w");
  return g_file != nullptr;
}

void Trace::close() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

bool Trace::enabled() { return g_file != nullptr; }

void Trace::set_time(double seconds) { g_time = seconds; }

std::string Trace::format(double t, std::string_view name, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json j;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", t);
  // Parsing the rounded text puts a number, not a string, in the object.
  j["t"] = nlohmann::ordered_json::parse(buf);
  j["event"] = std::string(name);
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) j[it.key()] = it.value();
  // Invalid UTF-8 in a field is replaced; the default handler would throw.
  std::string line = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // Keep "t" with exactly three decimals whatever the number printer prefers.
  size_t start = line.find(':') + 1;
  size_t end = line.find(',', start);
  // The printed number is swapped for the rounded text: 1.5 is dumped as 1.5 and written as 1.500.
  return line.substr(0, start) + buf + line.substr(end);
}

void Trace::set_listener(Listener listener) { g_listener = std::move(listener); }

void Trace::event(std::string_view name, const nlohmann::ordered_json& fields) {
  if (g_listener) g_listener(g_time, name, fields);
  if (!g_file) return;
  std::string line = format(g_time, name, fields);
  std::fwrite(line.data(), 1, line.size(), g_file);
  std::fputc('\n', g_file);
  // Flushing per event keeps earlier lines if the program crashes.
  std::fflush(g_file);
}

}  // namespace engine
