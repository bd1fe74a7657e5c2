// A settings file in INI form: sections of key=value lines, kept in file order; values the
// program does not understand are kept as written and saved back unchanged.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// An INI-style file held in memory.
class ConfigFile {
 public:
  /// Reads INI text; lines that are neither sections nor key=value pairs are dropped.
  void parse(const std::string& text);
  /// Reads a file; false (and an empty config) when it cannot be read.
  bool load(const std::string& path);
  /// The file text: each section as "[name]", an empty line, then key=value lines.
  std::string to_text() const;
  /// Writes the file safely: a temporary file beside it, then renamed over it.
  bool save(const std::string& path) const;

  /// Whether a key exists.
  bool has(const std::string& section, const std::string& key) const;
  /// The value as written in the file (quotes included), if the key exists.
  std::optional<std::string> raw(const std::string& section, const std::string& key) const;
  /// A quoted text value, unescaped; none when missing or not a quoted text.
  std::optional<std::string> get_string(const std::string& section, const std::string& key) const;
  /// A number value; none when missing or not a number.
  std::optional<double> get_number(const std::string& section, const std::string& key) const;
  /// Stores a text (written in double quotes).
  void set_string(const std::string& section, const std::string& key, const std::string& value);
  /// Stores a real number (written with a decimal point: 0.5, 0.0, 0.27).
  void set_number(const std::string& section, const std::string& key, double value);
  /// Stores a value exactly as it should appear after the equals sign.
  void set_raw(const std::string& section, const std::string& key, const std::string& value);

  /// Formats a real number the way the file stores it.
  static std::string format_number(double value);
  /// Quotes and escapes a text the way the file stores it.
  static std::string quote(const std::string& text);

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const std::string* _find(const std::string& section, const std::string& key) const;
  std::vector<Section> _sections;
};

}  // namespace engine
