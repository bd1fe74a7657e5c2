// RichTextLabel: parsing the size markup, laying out runs on shared baselines, drawing.
#include "engine/ui/rich_text_label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/ui/container.h"
#include "engine/ui/utf8.h"

namespace engine {

namespace {
constexpr std::string_view OPEN = "[font_size=";
constexpr std::string_view CLOSE = "[/font_size]";
constexpr std::string_view BRACKET = "[lb]";

// The pixel size of an opening tag at `pos` and the tag's length, or 0 when it is no tag.
size_t open_tag(const std::string& s, size_t pos, int& size) {
  // A string that ends before the full tag simply compares unequal, so no separate length check is
  // needed.
  if (s.compare(pos, OPEN.size(), OPEN) != 0) return 0;
  size_t i = pos + OPEN.size(), digits = 0;
  int value = 0;
  // At most six digits are read, which keeps the value within an int. With a seventh digit the
  // next character is not "]", so the whole tag stays literal text.
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 6) {
    value = value * 10 + (s[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0 || i >= s.size() || s[i] != ']') return 0;
  size = value;
  // The length counts from the opening bracket through the closing one: "[font_size=24]" gives 11
  // + 2 + 1 = 14.
  return i + 1 - pos;
}
}  // namespace

RichTextLabel::RichTextLabel(std::string name) : Control(std::move(name)) {}

std::vector<TextRun> RichTextLabel::parse(const std::string& s, int normal_size) {
  std::vector<TextRun> runs;
  // A stack of sizes, so tags can nest. The bottom entry is the normal size and is never popped,
  // which keeps sizes.back() valid.
  std::vector<int> sizes{normal_size};
  std::string pending;
  // Ends the pending text at the size on top of the stack, so it has to run before each push or
  // pop. Neighbours of equal size merge: with a normal size of 16, "a[font_size=16]b[/font_size]"
  // becomes the single run "ab".
  auto flush = [&] {
    if (pending.empty()) return;
    std::u32string text = utf8_decode(pending);
    if (!runs.empty() && runs.back().size == sizes.back())
      runs.back().text += text;
    else
      runs.push_back({std::move(text), sizes.back()});
    pending.clear();
  };
  size_t i = 0;
  while (i < s.size()) {
    int size = 0;
    if (s[i] == '[') {
      if (size_t n = open_tag(s, i, size)) {
        flush();
        sizes.push_back(size);
        i += n;
        continue;
      }
      // A closing tag with nothing open fails the first test and is kept as literal text.
      if (sizes.size() > 1 && s.compare(i, CLOSE.size(), CLOSE) == 0) {
        flush();
        sizes.pop_back();
        i += CLOSE.size();
        continue;
      }
      // The bracket goes straight into the pending text and is not scanned again, so
      // "[lb]font_size=20]" shows as "[font_size=20]".
      if (s.compare(i, BRACKET.size(), BRACKET) == 0) {
        pending += '[';
        i += BRACKET.size();
        continue;
      }
    }
    pending += s[i++];
  }
  flush();
  return runs;
}

void RichTextLabel::set_text(const std::string& markup) {
  if (markup == _text) return;
  _text = markup;
  _relayout();
}

void RichTextLabel::set_font(std::shared_ptr<Font> font) {
  _font = std::move(font);
  _relayout();
}

void RichTextLabel::set_font_size(int px) {
  if (px == _font_size) return;
  _font_size = px;
  _relayout();
}

// Layout does not depend on the outline, so nothing is laid out again.
void RichTextLabel::set_outline_size(int px) { _outline = px; }

void RichTextLabel::_relayout() {
  _runs = parse(_text, _font_size);
  // There is one line from the start, so _lines.back() is valid even before the first run.
  _lines.assign(1, Line{});
  if (_font) {
    // The pen carries over from run to run within a line, so glyph positions already count from
    // the line's start and draw() adds no x offset.
    double x = 0.0;
    for (const TextRun& run : _runs) {
      size_t from = 0;
      // The test includes the end of the text, so a run that ends in a line feed finishes with an
      // empty piece on the new line: "a\n" makes two lines.
      while (from <= run.text.size()) {
        size_t lf = run.text.find(U'\n', from);
        size_t to = lf == std::u32string::npos ? run.text.size() : lf;
        Line& line = _lines.back();
        if (to > from) {
          Piece piece{{}, run.size};
          x = _font->layout(std::u32string_view(run.text).substr(from, to - from), run.size, x, &piece.glyphs);
          line.pieces.push_back(std::move(piece));
          line.width = x;
          line.ascent = std::max(line.ascent, _font->ascent(run.size));
          line.descent = std::max(line.descent, _font->descent(run.size));
        }
        if (lf == std::u32string::npos) break;
        _lines.push_back(Line{});
        x = 0.0;
        from = lf + 1;
      }
    }
    for (Line& l : _lines)
      if (l.pieces.empty() && l.ascent == 0) {  // an empty line is as high as the normal size
        l.ascent = _font->ascent(_font_size);
        l.descent = _font->descent(_font_size);
      }
  }
  double w = 0.0, h = 0.0;
  for (const Line& l : _lines) {
    w = std::max(w, l.width);
    h += l.ascent + l.descent;
  }
  // Text without runs still has its one starting line, whose height must not count.
  if (_runs.empty()) h = 0.0;
  Vec2 before = _content;
  _content = Vec2(std::ceil(w), h);
  if (_content == before) return;
  update_minimum_size();
  // Outside a container the label is exactly as large as its content, smaller text included.
  if (!dynamic_cast<Container*>(parent())) set_size(_content);
}

void RichTextLabel::prepare_glyphs(double screen_scale) {
  if (!_font) return;
  for (const Line& line : _lines)
    for (const Piece& p : line.pieces) _font->prepare_shown(p.glyphs, p.size, _outline, screen_scale);
}

void RichTextLabel::draw(Canvas& canvas) {
  if (!_font || _runs.empty()) return;
  // Outlines of all pieces go first, then the letters, so no outline covers a neighbouring letter.
  for (int pass = (_outline > 0 ? 0 : 1); pass < 2; ++pass) {
    double y = 0.0;
    for (const Line& line : _lines) {
      for (const Piece& p : line.pieces) {
        if (pass == 0)
          _font->draw(canvas, p.glyphs, {0.0, y + line.ascent}, p.size, _outline_color, _outline);
        else
          _font->draw(canvas, p.glyphs, {0.0, y + line.ascent}, p.size, _color);
      }
      y += line.ascent + line.descent;
    }
  }
}

}  // namespace engine
