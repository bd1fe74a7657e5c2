// Localization: key lookup and the bindings that refresh on language changes.
#include "game/localization.h"

#include "engine/core/trace.h"

namespace game {

namespace {
// Resolves translation keys to texts and keeps bound widgets in step with the language.
// load_language stores the language and emits language_changed; the refresh that bind connected
// for a widget then reads its key and fetches the text through get_text. instance() hands out the
// service constructed last.
Localization* g_instance = nullptr;
constexpr const char* KEY_META = "localize_key";
}  // namespace

Localization::Localization(engine::Catalogue catalogue, const std::string& language)
    : Node("Localization"), _catalogue(std::move(catalogue)) {
  g_instance = this;
  set_process_mode(engine::ProcessMode::ALWAYS);
  load_language(language);
}

Localization::~Localization() {
  // A newer service may have registered itself meanwhile, and its entry must stay.
  if (g_instance == this) g_instance = nullptr;
}

Localization* Localization::instance() { return g_instance; }

void Localization::load_language(const std::string& lang) {
  // Stored before the signal, because the refreshes read _language.
  _language = lang;
  engine::Trace::event("language", {{"language", lang}});
  language_changed.emit();
}

std::string Localization::get_text(const std::string& key) const {
  auto text = _catalogue.lookup(_language, key);
  std::string s = text ? *text : key;
  // Turns a written backslash and n into one line break: the four characters a, \, n, b become
  // three.
  for (size_t pos = 0; (pos = s.find("\\n", pos)) != std::string::npos;) s.replace(pos, 2, "\n");
  return s;
}

void Localization::bind(engine::Node* widget, const std::string& key, TextSetter set_text,
                        Formatter format) {
  widget->set_meta(KEY_META, key);
  engine::Handle<engine::Node> target(widget);
  auto refresh = [this, target, set_text, format] {
    engine::Node* w = target.get();
    if (!w) return;
    // The key is read from the widget's metadata at each run, so a key replaced there shows at the
    // next refresh.
    std::string text = get_text(w->meta_or<std::string>(KEY_META, ""));
    set_text(format ? format(text) : text);
  };
  refresh();
  int id = language_changed.connect(widget, refresh);
  engine::Handle<Localization> self(this);
  widget->tree_exited.connect(widget, [self, id] {
    if (Localization* l = self.get()) l->language_changed.disconnect(id);
  }, true);
}

}  // namespace game
