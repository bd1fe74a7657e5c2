// The text markup: any text through the rich-text parser, and through the small-caps writer and
// back, which must give the text in capitals letter for letter (a "[" of the text included);
// then a small-caps title of the widget kit lays the text out in the game's font.
#include <array>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/utf8.h"
#include "fuzz_support.h"
#include "game/ui.h"

namespace {
// The sizes the game's titles and labels use.
constexpr std::array<int, 6> SIZES{24, 40, 48, 64, 96, 128};

std::u32string joined(const std::vector<engine::TextRun>& runs) {
  std::u32string out;
  for (const auto& r : runs) out += r.text;
  return out;
}
}  // namespace

FUZZ_TARGET(markup) {
  if (input.empty()) return;
  const int size = SIZES[static_cast<unsigned char>(input[0]) % SIZES.size()];
  const std::string text(input.substr(1));

  for (const engine::TextRun& run : engine::RichTextLabel::parse(text, size)) {
    FUZZ_CHECK(run.size >= 0 && run.size <= 999999);
    FUZZ_CHECK(!run.text.empty());
  }

  const std::string caps = game::UI::small_caps(text, size);
  const auto runs = engine::RichTextLabel::parse(caps, size);
  FUZZ_CHECK(joined(runs) == engine::to_upper(engine::utf8_decode(text)));
  for (const auto& run : runs) FUZZ_CHECK(run.size == size || run.size == game::UI::small_size(size));

  engine::SceneTree tree;
  auto* title = tree.root()->add(game::UI::caps_label(text, size, false));
  const engine::Vec2 content = title->content_size();
  FUZZ_CHECK(std::isfinite(content.x) && std::isfinite(content.y) && content.x >= 0 && content.y >= 0);
}
