// Label: layout with word wrapping, minimum size, and drawing with the outline behind the text.
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/ui/utf8.h"

namespace engine {

namespace {
bool is_space(char32_t c) { return c == U' ' || c == U'\t'; }

// One line from glyph a to b of a laid-out paragraph, with pen positions starting at 0.
TextLine cut(const std::vector<PlacedGlyph>& all, const std::vector<double>& pen, size_t a, size_t b) {
  while (b > a && is_space(all[b - 1].cp)) --b;  // spaces at the end of a line take no room
  TextLine line;
  double x0 = pen[a];
  for (size_t i = a; i < b; ++i) line.glyphs.push_back({all[i].cp, all[i].x - x0});
  line.width = pen[b] - x0;
  return line;
}
}  // namespace

Label::Label(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::IGNORE); }

void Label::set_text(const std::string& text) {
  if (text == _text) return;
  _text = text;
  _relayout();
}

void Label::set_font(std::shared_ptr<Font> font) {
  _font = std::move(font);
  _relayout();
}

void Label::set_font_size(int px) {
  if (px == _font_size) return;
  _font_size = px;
  _relayout();
}

void Label::set_outline_size(int px) { _outline = px; }

void Label::set_autowrap(bool on) {
  if (on == _wrap) return;
  _wrap = on;
  _relayout();
}

int Label::line_height() const { return _font ? _font->height(_font_size) : 0; }

std::vector<TextLine> Label::wrap(const Font& font, std::u32string_view text, int size, double width) {
  std::vector<PlacedGlyph> all;
  font.layout(text, size, 0.0, &all);
  // pen[i]: where glyph i starts; pen[n]: the end of the last one.
  std::vector<double> pen(all.size() + 1);
  for (size_t i = 0; i < all.size(); ++i) pen[i] = all[i].x;
  pen[all.size()] = font.layout(text, size);
  std::vector<TextLine> out;
  size_t start = 0, n = all.size();
  while (start < n) {
    size_t end = start, last_break = 0;
    bool has_break = false;
    while (end < n && (pen[end + 1] - pen[start] <= width || end == start || is_space(all[end].cp))) {
      if (is_space(all[end].cp)) {
        has_break = true;
        last_break = end;
      }
      ++end;
    }
    if (end < n && has_break && last_break > start) end = last_break;  // back to the last space: the word moves down
    out.push_back(cut(all, pen, start, end));
    start = end;
    while (start < n && is_space(all[start].cp)) ++start;  // a new line starts with its word
  }
  if (out.empty()) out.push_back({});
  return out;
}

void Label::_relayout() {
  _lines.clear();
  _laid_out_width = size().x;
  if (_font && !_text.empty()) {
    std::u32string text = utf8_decode(_text);
    size_t from = 0;
    while (from <= text.size()) {
      size_t lf = text.find(U'\n', from);
      std::u32string_view para(text.data() + from, (lf == std::u32string::npos ? text.size() : lf) - from);
      if (_wrap && size().x >= 1.0) {  // without a width yet, wrapping waits for one
        for (TextLine& l : wrap(*_font, para, _font_size, size().x)) _lines.push_back(std::move(l));
      } else {
        TextLine line;
        line.width = _font->layout(para, _font_size, 0.0, &line.glyphs);
        _lines.push_back(std::move(line));
      }
      if (lf == std::u32string::npos) break;
      from = lf + 1;
    }
  }
  double w = 0.0;
  for (const TextLine& l : _lines) w = std::max(w, l.width);
  Vec2 before = _text_size;
  _text_size = Vec2(std::ceil(w), static_cast<double>(_lines.size() * line_height()));
  if (_text_size != before) update_minimum_size();
}

Vec2 Label::_content_minimum_size() const {
  // Wrapped text can become as narrow as its container likes; it then needs more lines.
  if (_wrap) return {1.0, _text_size.y};
  return _text_size;
}

void Label::_size_changed() {
  if (_wrap && size().x != _laid_out_width) _relayout();
}

bool Label::_visible_rows(double& top, double& bottom) const {
  // Long texts in scroll areas: only the lines inside the clipping ancestors are drawn.
  bool clipped = false;
  for (const Control* c = parent_control(); c; c = c->parent_control()) {
    if (!c->clip_contents()) continue;
    Transform2D to_local = global_transform().affine_inverse() * c->global_transform();
    double y0 = to_local.xform({0, 0}).y, y1 = to_local.xform(c->size()).y;
    if (!clipped) {
      top = std::min(y0, y1);
      bottom = std::max(y0, y1);
    } else {
      top = std::max(top, std::min(y0, y1));
      bottom = std::min(bottom, std::max(y0, y1));
    }
    clipped = true;
  }
  return clipped;
}

void Label::prepare_glyphs(double screen_scale) {
  if (!_font) return;
  for (const TextLine& line : _lines) _font->prepare_shown(line.glyphs, _font_size, _outline, screen_scale);
}

void Label::draw(Canvas& canvas) {
  if (!_font || _lines.empty()) return;
  double lh = line_height();
  double block = lh * static_cast<double>(_lines.size());
  double y0 = 0.0;
  if (_v_align == VAlign::CENTER) y0 = std::floor((size().y - block) / 2.0);
  if (_v_align == VAlign::BOTTOM) y0 = size().y - block;
  double top = 0.0, bottom = 0.0;
  bool cull = _visible_rows(top, bottom);
  int ascent = _font->ascent(_font_size);
  // The outlines of all lines first, so no outline covers a neighbouring letter.
  for (int pass = (_outline > 0 ? 0 : 1); pass < 2; ++pass) {
    for (size_t i = 0; i < _lines.size(); ++i) {
      double y = y0 + lh * static_cast<double>(i);
      if (cull && (y + lh + _outline < top || y - _outline > bottom)) continue;
      const TextLine& line = _lines[i];
      double x = 0.0;
      if (_h_align == HAlign::CENTER) x = std::floor((size().x - line.width) / 2.0);
      if (_h_align == HAlign::RIGHT) x = size().x - line.width;
      if (pass == 0)
        _font->draw(canvas, line.glyphs, {x, y + ascent}, _font_size, _outline_color, _outline);
      else
        _font->draw(canvas, line.glyphs, {x, y + ascent}, _font_size, _color);
    }
  }
}

}  // namespace engine
