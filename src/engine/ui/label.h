// Label: a text widget. One font at one size and colour with an optional outline, lines broken
// at line feeds and, with wrapping on, at word boundaries (a word is broken only when it alone is
// wider than the line), aligned in the rectangle across and down.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/font.h"

namespace engine {

/// Where text sits across its rectangle.
enum class HAlign { LEFT, CENTER, RIGHT };
/// Where text sits down its rectangle.
enum class VAlign { TOP, CENTER, BOTTOM };

/// A laid-out line of text.
struct TextLine {
  std::vector<PlacedGlyph> glyphs;
  double width = 0.0;
};

/// A widget that shows text.
class Label : public Control {
 public:
  explicit Label(std::string name = "Label");

  /// The text (UTF-8).
  const std::string& text() const { return _text; }
  void set_text(const std::string& text);
  /// The font (null draws nothing).
  const std::shared_ptr<Font>& font() const { return _font; }
  void set_font(std::shared_ptr<Font> font);
  /// The font size in pixels.
  int font_size() const { return _font_size; }
  void set_font_size(int px);
  /// The text colour.
  Color font_color() const { return _color; }
  void set_font_color(Color c) { _color = c; }
  /// The width of the outline in pixels (0: none); it is drawn behind the text.
  int outline_size() const { return _outline; }
  void set_outline_size(int px);
  /// The outline colour.
  Color outline_color() const { return _outline_color; }
  void set_outline_color(Color c) { _outline_color = c; }
  /// Alignment across and down.
  HAlign horizontal_alignment() const { return _h_align; }
  void set_horizontal_alignment(HAlign a) { _h_align = a; }
  VAlign vertical_alignment() const { return _v_align; }
  void set_vertical_alignment(VAlign a) { _v_align = a; }
  /// Whether long lines wrap at the width of the label.
  bool autowrap() const { return _wrap; }
  void set_autowrap(bool on);

  /// The lines as laid out for the current width.
  const std::vector<TextLine>& lines() const { return _lines; }
  /// The height of one line.
  int line_height() const;

  /// Breaks a paragraph (no line feeds) into lines no wider than `width`: at spaces, and inside a
  /// word only when that word alone is wider.
  static std::vector<TextLine> wrap(const Font& font, std::u32string_view paragraph, int size,
                                    double width);

  Vec2 _content_minimum_size() const override;
  void draw(Canvas& canvas) override;
  void prepare_glyphs(double screen_scale) override;

 protected:
  void _size_changed() override;

 private:
  void _relayout();
  bool _visible_rows(double& top, double& bottom) const;

  std::string _text;
  std::shared_ptr<Font> _font;
  int _font_size = 16;
  Color _color;
  int _outline = 0;
  Color _outline_color{0, 0, 0, 1};
  HAlign _h_align = HAlign::LEFT;
  VAlign _v_align = VAlign::TOP;
  bool _wrap = false;
  std::vector<TextLine> _lines;
  double _laid_out_width = -1.0;
  Vec2 _text_size;
};

}  // namespace engine
