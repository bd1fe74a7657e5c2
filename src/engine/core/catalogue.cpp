// Catalogue: a small PO reader (msgctxt-free entries, multi-line strings, C escapes).
#include "engine/core/catalogue.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// Reads a "..." string literal with PO/C escapes; false when malformed.
bool read_literal(const std::string& s, size_t pos, std::string& out) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  // Returning here leaves out untouched. Later failures can leave in it the characters read so
  // far, since out is appended to directly.
  if (pos >= s.size() || s[pos] != '"') return false;
  ++pos;
  for (; pos < s.size(); ++pos) {
    char c = s[pos];
    if (c == '"') {
      // After the closing quote only blanks or a carriage return may follow, so "a" b is rejected
      // as malformed.
      for (size_t r = pos + 1; r < s.size(); ++r)
        if (s[r] != ' ' && s[r] != '\t' && s[r] != '\r') return false;
      return true;
    }
    // The escaped character is consumed here, so an escaped quote does not end the literal: "a\"b"
    // gives a"b. A backslash that ends the line has no partner and falls through as plain text.
    if (c == '\\' && pos + 1 < s.size()) {
      char n = s[++pos];
      switch (n) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        default: out += n; break;  // \" \\ and anything else stand for themselves
      }
      continue;
    }
    out += c;
  }
  // The line ran out before a closing quote.
  return false;
}
}  // namespace

std::vector<std::string> Catalogue::add_po(const std::string& language, const std::string& text) {
  std::vector<std::string> problems;
  auto& table = _texts[language];
  std::istringstream in(text);
  std::string line, id, str;
  enum { NONE, ID, STR } field = NONE;
  bool have = false;
  // Stores the entry gathered so far and resets the state for the next one. A PO header (empty
  // msgid) and an untranslated entry (empty msgstr) are not stored, so lookup() finds nothing for
  // them. A repeated key takes the later text.
  auto flush = [&] {
    if (have && !id.empty() && !str.empty()) table[id] = str;
    id.clear();
    str.clear();
    have = false;
    field = NONE;
  };
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string part;
    bool ok = true;
    if (line.compare(first, 6, "msgid ") == 0) {
      // A new msgid is what ends the entry before it, so that one is stored before id is filled
      // again.
      flush();
      have = true;
      field = ID;
      ok = read_literal(line, first + 6, id);
    } else if (line.compare(first, 7, "msgstr ") == 0 && field == ID) {
      field = STR;
      ok = read_literal(line, first + 7, str);
    } else if (line[first] == '"' && field != NONE) {
      // A bare literal continues the string opened last. read_literal appends, so msgstr ""
      // followed by "Hello " and "world" gives "Hello world".
      ok = read_literal(line, first, field == ID ? id : str);
    } else {
      ok = false;
    }
    // A bad line is reported and reading goes on with the next one.
    if (!ok) problems.push_back(language + ".po line " + std::to_string(number) + ": cannot read '" + line + "'");
  }
  // No msgid follows the last entry, so it is stored here.
  flush();
  return problems;
}

std::vector<std::string> Catalogue::load_folder(const std::string& folder) {
  std::vector<std::string> problems;
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields an empty range instead of an exception,
  // and the check after the loop reports it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".po") continue;
    std::ifstream f(entry.path(), std::ios::binary);
    if (!f) {
      problems.push_back("cannot read " + entry.path().string());
      continue;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    // The file name without its extension is the language: de.po fills "de".
    auto p = add_po(entry.path().stem().string(), ss.str());
    problems.insert(problems.end(), p.begin(), p.end());
  }
  if (ec) problems.push_back("cannot read the folder " + folder);
  return problems;
}

std::optional<std::string> Catalogue::lookup(const std::string& language, const std::string& key) const {
  // find() is used because operator[] would insert an empty table and cannot be called on a const
  // map.
  auto l = _texts.find(language);
  if (l == _texts.end()) return std::nullopt;
  auto k = l->second.find(key);
  if (k == l->second.end()) return std::nullopt;
  return k->second;
}

std::vector<std::string> Catalogue::languages() const {
  std::vector<std::string> out;
  for (const auto& [l, t] : _texts) out.push_back(l);
  return out;
}

std::vector<std::string> Catalogue::keys(const std::string& language) const {
  std::vector<std::string> out;
  auto l = _texts.find(language);
  if (l != _texts.end())
    for (const auto& [k, v] : l->second) out.push_back(k);
  return out;
}

}  // namespace engine
