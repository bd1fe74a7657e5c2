// Localization: the current language, texts by translation key, and labels bound to keys that
// follow every language change.
#pragma once

#include <functional>
#include <string>

#include "engine/core/catalogue.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace game {

/// The translation service.
class Localization : public engine::Node {
 public:
  /// Turns a text into what a label shows (small caps markup, for instance).
  using Formatter = std::function<std::string(const std::string&)>;
  /// Sets a widget's text.
  using TextSetter = std::function<void(const std::string&)>;

  /// Makes the service with a catalogue; it starts in `language`.
  Localization(engine::Catalogue catalogue, const std::string& language);
  ~Localization() override;

  /// The running service (null before it is created).
  static Localization* instance();
  /// The folder of the catalogue files.
  static constexpr const char* CATALOGUE_DIR = "assets/i18n";

  /// Makes `lang` the current language, then emits language_changed.
  void load_language(const std::string& lang);
  /// The current language.
  const std::string& language() const { return _language; }
  /// The text of a key in the current language (backslash-n becomes a line break); the key
  /// itself when the catalogue has none.
  std::string get_text(const std::string& key) const;

  /// Binds a widget to a key: shows its text now and after every language change, until the
  /// widget leaves the scene. `set_text` sets the widget's text.
  void bind(engine::Node* widget, const std::string& key, TextSetter set_text,
            Formatter format = nullptr);
  /// Binds any widget with a set_text(const std::string&) operation.
  template <class W>
  void bind(W* widget, const std::string& key, Formatter format = nullptr) {
    bind(static_cast<engine::Node*>(widget), key,
         [widget](const std::string& t) { widget->set_text(t); }, std::move(format));
  }

  /// Emitted after every language change.
  engine::Signal<> language_changed;

 private:
  engine::Catalogue _catalogue;
  std::string _language;
};

}  // namespace game
