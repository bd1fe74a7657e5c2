// The translation catalogue: gettext PO files, one per language, with the translation keys as
// msgid and the texts as msgstr.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Texts by language and key.
class Catalogue {
 public:
  /// Reads one PO text for a language; returns the messages that could not be read.
  std::vector<std::string> add_po(const std::string& language, const std::string& po_text);
  /// Reads every "<language>.po" file of a folder; returns problems (unreadable files, lines).
  std::vector<std::string> load_folder(const std::string& folder);
  /// The text of a key in a language, if the catalogue has a non-empty one.
  std::optional<std::string> lookup(const std::string& language, const std::string& key) const;
  /// The languages that have texts.
  std::vector<std::string> languages() const;
  /// The keys of a language, sorted.
  std::vector<std::string> keys(const std::string& language) const;

 private:
  std::map<std::string, std::map<std::string, std::string>> _texts;
};

}  // namespace engine
