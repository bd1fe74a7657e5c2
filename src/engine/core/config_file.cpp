// ConfigFile: parsing, quoting, number formatting and the safe save.
#include "engine/core/config_file.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// Strips the carriage return too, so files with Windows line ends parse the same.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
}  // namespace

void ConfigFile::parse(const std::string& text) {
  // Parsing replaces the earlier contents instead of merging into them.
  _sections.clear();
  std::istringstream in(text);
  std::string line;
  Section* current = nullptr;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    // Comments and blank lines are not stored, so to_text() cannot write them back.
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t.front() == '[' && t.back() == ']') {
      _sections.push_back({t.substr(1, t.size() - 2), {}});
      // current points into the vector, which may move its elements when it grows, so it is set
      // again after each push_back.
      current = &_sections.back();
      continue;
    }
    // The first equals sign splits the line, so a=b=c gives key a with value b=c. A line that
    // starts with the sign has no key and is dropped.
    size_t eq = t.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    if (!current) {
      // Keys ahead of any header go into a section with an empty name, which to_text() writes
      // without a header line.
      _sections.push_back({"", {}});
      current = &_sections.back();
    }
    std::string key = trim(t.substr(0, eq));
    std::string value = trim(t.substr(eq + 1));
    bool replaced = false;
    // A key repeated within a section keeps its first place in the order but takes the last value.
    for (auto& e : current->entries)
      if (e.first == key) {
        e.second = value;
        replaced = true;
      }
    if (!replaced) current->entries.emplace_back(key, value);
  }
}

bool ConfigFile::load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    // Settings from an earlier load must not survive a failed one.
    _sections.clear();
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  parse(ss.str());
  return true;
}

std::string ConfigFile::to_text() const {
  std::string out;
  for (size_t i = 0; i < _sections.size(); ++i) {
    if (i > 0) out += "\n";
    if (!_sections[i].name.empty()) out += "[" + _sections[i].name + "]\n\n";
    for (const auto& [k, v] : _sections[i].entries) out += k + "=" + v + "\n";
  }
  return out;
}

bool ConfigFile::save(const std::string& path) const {
  // Write beside the old file and rename over it, so a crash or a full disk never leaves a
  // damaged or empty settings file behind.
  std::string tmp = path + ".tmp";
  std::string text = to_text();
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  // Each step's result is combined with ok, and the calls stand before the && so that the flush
  // and the close run even after a failed write. A full disk may show up only in these later
  // calls.
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    // The old file has not been replaced at this point, so only the temporary one is removed.
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

// Returns a pointer into _sections, or null. It holds only until the sections or entries change,
// so the public getters copy the value out.
const std::string* ConfigFile::_find(const std::string& section, const std::string& key) const {
  for (const auto& s : _sections)
    if (s.name == section)
      for (const auto& e : s.entries)
        if (e.first == key) return &e.second;
  return nullptr;
}

bool ConfigFile::has(const std::string& section, const std::string& key) const {
  return _find(section, key) != nullptr;
}

std::optional<std::string> ConfigFile::raw(const std::string& section, const std::string& key) const {
  const std::string* v = _find(section, key);
  return v ? std::optional<std::string>(*v) : std::nullopt;
}

std::optional<std::string> ConfigFile::get_string(const std::string& section,
                                                  const std::string& key) const {
  const std::string* v = _find(section, key);
  // The size check matters because a lone quote mark is both the first and the last character.
  if (!v || v->size() < 2 || v->front() != '"' || v->back() != '"') return std::nullopt;
  std::string out;
  for (size_t i = 1; i + 1 < v->size(); ++i) {
    char c = (*v)[i];
    // The bound keeps the closing quote from being taken as the escaped character. Any escape
    // other than n and t stands for the character itself, which undoes what quote() adds.
    if (c == '\\' && i + 2 < v->size()) {
      char n = (*v)[++i];
      out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<double> ConfigFile::get_number(const std::string& section,
                                             const std::string& key) const {
  const std::string* v = _find(section, key);
  if (!v || v->empty()) return std::nullopt;
  double d = 0;
  auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), d);
  // The whole value must be used up: 0.5 is accepted, while 12px stops at p and gives none.
  // from_chars ignores the locale, so the decimal separator is always a point.
  if (ec != std::errc() || p != v->data() + v->size()) return std::nullopt;
  return d;
}

void ConfigFile::set_raw(const std::string& section, const std::string& key,
                         const std::string& value) {
  Section* s = nullptr;
  for (auto& sec : _sections)
    if (sec.name == section) s = &sec;
  if (!s) {
    _sections.push_back({section, {}});
    s = &_sections.back();
  }
  // An existing key is changed in place to keep the file order; a new one goes to the end of its
  // section.
  for (auto& e : s->entries)
    if (e.first == key) {
      e.second = value;
      return;
    }
  s->entries.emplace_back(key, value);
}

void ConfigFile::set_string(const std::string& section, const std::string& key,
                            const std::string& value) {
  set_raw(section, key, quote(value));
}

void ConfigFile::set_number(const std::string& section, const std::string& key, double value) {
  set_raw(section, key, format_number(value));
}

std::string ConfigFile::format_number(double value) {
  char buf[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, so
  // 0.27 stays 0.27.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, ec == std::errc() ? p : buf);
  // Whole numbers come out without a point, so 3 becomes 3.0. Exponent forms, inf and nan contain
  // an e or n and are left alone.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

std::string ConfigFile::quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // An entry takes up one line of the file, so a raw line break would cut the value in two when
    // parsed. It is written as a backslash and n, which get_string() turns back.
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace engine
