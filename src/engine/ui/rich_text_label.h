// RichTextLabel: text with size markup. It understands exactly "[font_size=N]...[/font_size]"
// (the run drawn at N pixels, in the label's font and letter spacing) and "[lb]" (a literal "[");
// everything else is literal text. Runs of different sizes share the baseline of their line.
// The label is as large as its content (outside a container it takes exactly that size): it
// never wraps, never scrolls and never clips.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/font.h"

namespace engine {

/// A stretch of text at one font size.
struct TextRun {
  std::u32string text;
  int size = 0;
  bool operator==(const TextRun&) const = default;
};

/// A label for size markup.
class RichTextLabel : public Control {
 public:
  explicit RichTextLabel(std::string name = "RichTextLabel");

  /// The markup (UTF-8).
  const std::string& text() const { return _text; }
  void set_text(const std::string& markup);
  /// The font of every run.
  const std::shared_ptr<Font>& font() const { return _font; }
  void set_font(std::shared_ptr<Font> font);
  /// The size of text outside font-size tags.
  int font_size() const { return _font_size; }
  void set_font_size(int px);
  /// The colour of the text.
  Color default_color() const { return _color; }
  void set_default_color(Color c) { _color = c; }
  /// The outline's width (0: none) and colour.
  int outline_size() const { return _outline; }
  void set_outline_size(int px);
  Color outline_color() const { return _outline_color; }
  void set_outline_color(Color c) { _outline_color = c; }

  /// The runs of a markup text; `normal_size` for text outside tags. Line feeds stay in the runs.
  static std::vector<TextRun> parse(const std::string& markup, int normal_size);
  /// The runs of the current text.
  const std::vector<TextRun>& runs() const { return _runs; }
  /// The size the content needs.
  Vec2 content_size() const { return _content; }

  Vec2 _content_minimum_size() const override { return _content; }
  void draw(Canvas& canvas) override;
  void prepare_glyphs(double screen_scale) override;

 private:
  struct Piece {
    std::vector<PlacedGlyph> glyphs;
    int size = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    double width = 0.0;
    int ascent = 0;
    int descent = 0;
  };
  void _relayout();

  std::string _text;
  std::shared_ptr<Font> _font;
  int _font_size = 16;
  Color _color;
  int _outline = 0;
  Color _outline_color{0, 0, 0, 1};
  std::vector<TextRun> _runs;
  std::vector<Line> _lines;
  Vec2 _content;
};

}  // namespace engine
