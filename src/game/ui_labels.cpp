// UI: the spaced display font, the three kinds of text label and the small-caps markup.
#include <cmath>
#include <map>
#include <string_view>

#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/utf8.h"
#include "game/localization.h"
#include "game/project_settings.h"
#include "game/ui.h"

namespace game {

namespace {
constexpr const char* DEFAULT_FONT = "assets/fonts/Bangers-Regular.ttf";
constexpr double SMALL_CAPS_FACTOR = 0.8;

// The spaced variants by spacing in pixels, shared by every label for the whole run.
std::map<int, std::shared_ptr<engine::Font>>& font_cache() {
  static std::map<int, std::shared_ptr<engine::Font>> cache;
  return cache;
}

// Loads on first use and keeps the result for the whole run, null included. An empty
// INTERFACE_FONT selects DEFAULT_FONT.
const std::shared_ptr<engine::Font>& base_font() {
  static const std::shared_ptr<engine::Font> font = [] {
    std::string path = INTERFACE_FONT;
    return engine::Font::load(path.empty() ? DEFAULT_FONT : path);
  }();
  return font;
}

// The service is looked up only at this moment: a label made before it exists gets the bare key,
// and nothing here binds it later.
void bind_or_set(engine::Label* l, const std::string& key, bool localized) {
  if (Localization* loc = Localization::instance(); loc && localized)
    loc->bind(l, key);
  else
    l->set_text(key);  // fixed text, or no translation service: the key stands as it is
}
}  // namespace

// Whole pixels, because the result is also the key of the font cache.
int UI::letter_spacing(int size) {
  return std::max(MIN_SPACING, static_cast<int>(std::round(size * LETTER_SPACING)));
}

// Integer division drops the fraction: size 40 gives 6 here and 5 in menu_outline, before the
// minimum applies.
int UI::label_outline(int size) { return std::max(MIN_OUTLINE, size / 6); }

int UI::menu_outline(int size) { return std::max(MIN_OUTLINE, size / 7); }

int UI::small_size(int size) { return static_cast<int>(std::round(size * SMALL_CAPS_FACTOR)); }

// Counts distinct spacings, not sizes; a failed font load adds no entry.
size_t UI::spaced_font_count() { return font_cache().size(); }

// Sizes whose spacing rounds to the same pixel count share one font, so the size itself must be
// set on the label. Returns null when the base font did not load.
std::shared_ptr<engine::Font> UI::spaced_font(int size) {
  int spacing = letter_spacing(size);
  auto& cache = font_cache();
  auto it = cache.find(spacing);
  if (it != cache.end()) return it->second;
  const auto& base = base_font();
  if (!base) return nullptr;  // nothing cached: a font file that appears later is not read again
  return cache[spacing] = base->with_spacing(spacing);
}

std::unique_ptr<engine::Label> UI::label(const std::string& text_key, int size, bool localized) {
  auto l = std::make_unique<engine::Label>();
  l->set_horizontal_alignment(engine::HAlign::CENTER);
  l->set_vertical_alignment(engine::VAlign::CENTER);
  l->set_font(spaced_font(size));
  l->set_font_size(size);
  l->set_font_color(TEXT_COLOR);
  l->set_outline_color(OUTLINE_COLOR);
  l->set_outline_size(label_outline(size));
  l->set_mouse_filter(engine::MouseFilter::IGNORE);  // clicks reach the button beneath
  bind_or_set(l.get(), text_key, localized);
  return l;
}

std::unique_ptr<engine::Label> UI::menu_label(const std::string& text_key, int size) {
  auto l = label(text_key, size, true);
  l->set_font_color(MENU_TEXT);
  l->set_outline_color(MENU_OUTLINE);
  l->set_outline_size(menu_outline(size));
  return l;
}

// Rich text, since small capitals mix two font sizes in one line. No alignment is set here, so the
// parent has to place the label.
std::unique_ptr<engine::RichTextLabel> UI::caps_label(const std::string& text_key, int size,
                                                      bool localized) {
  auto l = std::make_unique<engine::RichTextLabel>();
  l->set_font(spaced_font(size));
  l->set_font_size(size);
  l->set_default_color(MENU_TEXT);
  l->set_outline_color(MENU_OUTLINE);
  l->set_outline_size(menu_outline(size));
  l->set_mouse_filter(engine::MouseFilter::IGNORE);
  // Holds size by value, so it stays valid if it is called after this function has returned.
  auto format = [size](const std::string& t) { return small_caps(t, size); };
  if (Localization* loc = Localization::instance(); loc && localized)
    loc->bind(l.get(), text_key, format);
  else
    l->set_text(format(text_key));
  return l;
}

// Splits the text into runs that have or lack an upper-case form. At size 40, "Polar" becomes
// "P[font_size=32]OLAR[/font_size]". Digits, spaces and punctuation stay at full size.
std::string UI::small_caps(const std::string& text, int size) {
  const std::u32string cps = engine::utf8_decode(text);
  const std::string open = "[font_size=" + std::to_string(small_size(size)) + "]";
  std::string out;
  size_t i = 0;
  while (i < cps.size()) {
    bool small = engine::has_upper_form(cps[i]);
    size_t j = i;
    while (j < cps.size() && engine::has_upper_form(cps[j]) == small) ++j;
    // Capitals come before the escape, which would otherwise turn into "[LB]"; the size tags are
    // added last so that their own brackets are not escaped. The search then skips the four
    // characters just inserted.
    std::string run = engine::utf8_encode(engine::to_upper(std::u32string_view(cps).substr(i, j - i)));
    // A literal "[" must not open markup: the label's escape stands for it.
    for (size_t pos = 0; (pos = run.find('[', pos)) != std::string::npos; pos += 4) run.replace(pos, 1, "[lb]");
    out += small ? open + run + "[/font_size]" : run;
    i = j;
  }
  return out;
}

// Measures the plain characters, without tags or escapes, so its run splitting must stay in step
// with small_caps. Without a font the width is 0, which small_caps_size_within takes as fitting.
double UI::small_caps_width(const std::string& text, int size) {
  std::shared_ptr<engine::Font> font = spaced_font(size);
  if (!font) return 0.0;
  const std::u32string cps = engine::utf8_decode(text);
  double width = 0.0;
  size_t i = 0;
  while (i < cps.size()) {  // the runs of small_caps: lower case drawn as small capitals
    bool small = engine::has_upper_form(cps[i]);
    size_t j = i;
    while (j < cps.size() && engine::has_upper_form(cps[j]) == small) ++j;
    std::u32string run = engine::to_upper(std::u32string_view(cps).substr(i, j - i));
    width += font->width(run, small ? small_size(size) : size);
    i = j;
  }
  return width;
}

int UI::small_caps_size_within(const std::string& text, int size, double width) {
  // Three quarters of the size, rounded up: 30 gives 93 / 4 = 23.
  const int smallest = (size * 3 + 3) / 4;
  // Steps down one pixel at a time, as both run sizes and the spacing depend on s. The smallest
  // size is returned unmeasured, so the text may still be wider than asked.
  int s = size;
  while (s > smallest && small_caps_width(text, s) > width) --s;
  return s;
}

}  // namespace game
