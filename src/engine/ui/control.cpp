// Control: rectangle, anchors, pivot, minimum size and the links to the focus and container.
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/ui/container.h"
#include "engine/ui/gui.h"

namespace engine {

namespace {
Vec2 max_vec(Vec2 a, Vec2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
}  // namespace

Control::Control(std::string name) : DrawNode(std::move(name)) {}

Control::~Control() = default;

Control* Control::parent_control() const { return dynamic_cast<Control*>(parent()); }

// With no Control directly above, the anchors are measured against the viewport.
Vec2 Control::_parent_size() const {
  if (Control* p = parent_control()) return p->size();
  return Gui::get().viewport_size();
}

// With position (10, 10), pivot (50, 50) and scale 2, the scaled pivot is (100, 100), so the
// origin becomes (-40, -40) and the pivot still lands on (60, 60), where it lies unscaled.
void Control::_update_transform() {
  // Scale and rotation turn about the pivot: origin = position + pivot - (rotated, scaled pivot).
  Transform2D basis = Transform2D::from_trs({}, rotation(), scale());
  // The qualified call stores the transform's origin. Control's own set_position would come back
  // here through _set_rect and never end.
  Node2D::set_position(_rect_position + _pivot - basis.basis_xform(_pivot));
}

// The inverse of apply_anchors: a right edge at 780 with anchor 1 in a parent 800 wide gives the
// offset -20.
void Control::_update_offsets() {
  Vec2 p = _parent_size();
  Vec2 end = _rect_position + _size;
  _offset = {_rect_position.x - _anchor[0] * p.x, _rect_position.y - _anchor[1] * p.y,
             end.x - _anchor[2] * p.x, end.y - _anchor[3] * p.y};
}

// The setters of position, size and anchors all end here. keep_offsets is true only for
// apply_anchors, so a rectangle enlarged by its minimum size doesn't overwrite the offsets it was
// computed from.
void Control::_set_rect(Vec2 position, Vec2 size, bool keep_offsets) {
  // Growing to the minimum leaves the top-left corner in place, so the extra room goes to the
  // right and down. A negative size ends up as at least zero.
  size = max_vec(max_vec(size, minimum_size()), Vec2());
  bool resized_now = size != _size;
  _rect_position = position;
  _size = size;
  if (!keep_offsets) _update_offsets();
  _update_transform();
  // A plain move stops here, because child rectangles are relative to this control and depend on
  // its size alone.
  if (!resized_now) return;
  // The clip rectangle is built from the size, so it has to be renewed before the hooks and signal
  // below run.
  if (_clip_contents) set_clip_children(Rect2(Vec2(), _size));
  _size_changed();
  _layout_children();
  resized.emit();
}

// Goes one level down. A child whose size changes passes it on to its own children through
// _set_rect.
void Control::_layout_children() {
  for (const auto& child : children())
    if (auto* c = dynamic_cast<Control*>(child.get())) c->apply_anchors();
}

void Control::set_position(Vec2 p) { _set_rect(p, _size, false); }

void Control::set_size(Vec2 s) { _set_rect(_rect_position, s, false); }

// All four corners are needed because of rotation: a 100 by 20 control turned a quarter has a 20
// by 100 bounding box.
Rect2 Control::global_rect() const {
  Transform2D xf = global_transform();
  Vec2 pts[4] = {xf.xform({0, 0}), xf.xform({_size.x, 0}), xf.xform(_size), xf.xform({0, _size.y})};
  Vec2 lo = pts[0], hi = pts[0];
  for (const Vec2& p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect2(lo, hi - lo);
}

// The point is tested in each control's own space, so a rotated control is hit on its real shape
// and not on the box of global_rect. Ancestors that don't clip are skipped.
bool Control::has_global_point(Vec2 p) const {
  for (const Control* c = this; c; c = c->parent_control()) {
    if (c != this && !c->_clip_contents) continue;
    Vec2 local = c->global_transform().affine_inverse().xform(p);
    if (!Rect2(Vec2(), c->_size).has_point(local)) return false;
  }
  return true;
}

void Control::set_custom_minimum_size(Vec2 s) {
  if (s == _custom_min) return;
  _custom_min = s;
  update_minimum_size();
}

Vec2 Control::minimum_size() const { return max_vec(_custom_min, _content_minimum_size()); }

// In nested containers the call climbs first and sorts on the way back, so an outer container has
// given the inner one its room before the inner one sorts. A control outside a container only ever
// grows here: at size 100, a minimum dropping from 80 to 40 changes nothing.
void Control::update_minimum_size() {
  minimum_size_changed.emit();
  if (auto* box = dynamic_cast<Container*>(parent())) {
    box->update_minimum_size();
    box->queue_sort();
    return;
  }
  Vec2 min = minimum_size();
  if (_size.x < min.x || _size.y < min.y) _set_rect(_rect_position, max_vec(_size, min), false);
}

void Control::_notify_container() {
  if (auto* box = dynamic_cast<Container*>(parent())) {
    box->update_minimum_size();
    box->queue_sort();
  }
}

void Control::set_anchor(Side side, double value) {
  _anchor[static_cast<int>(side)] = value;
  _update_offsets();
}

void Control::set_offset(Side side, double value) {
  _offset[static_cast<int>(side)] = value;
  apply_anchors();
}

// Offsets count right and down from the anchor, so margins at the right and bottom are negative.
// BOTTOM_RIGHT with margin 10 and size 100 by 30 gives (-110, -40, -10, -10), which in an 800 by
// 600 parent spans (690, 560) to (790, 590).
void Control::set_anchors_preset(LayoutPreset preset, double m) {
  double w = _size.x, h = _size.y;
  switch (preset) {
    case LayoutPreset::TOP_LEFT: _anchor = {0, 0, 0, 0}; _offset = {m, m, m + w, m + h}; break;
    case LayoutPreset::TOP_RIGHT: _anchor = {1, 0, 1, 0}; _offset = {-m - w, m, -m, m + h}; break;
    case LayoutPreset::BOTTOM_LEFT: _anchor = {0, 1, 0, 1}; _offset = {m, -m - h, m + w, -m}; break;
    case LayoutPreset::BOTTOM_RIGHT: _anchor = {1, 1, 1, 1}; _offset = {-m - w, -m - h, -m, -m}; break;
    case LayoutPreset::CENTER: _anchor = {0.5, 0.5, 0.5, 0.5}; _offset = {-w / 2, -h / 2, w / 2, h / 2}; break;
    case LayoutPreset::TOP_WIDE: _anchor = {0, 0, 1, 0}; _offset = {m, m, -m, m + h}; break;
    case LayoutPreset::BOTTOM_WIDE: _anchor = {0, 1, 1, 1}; _offset = {m, -m - h, -m, -m}; break;
    case LayoutPreset::FULL_RECT: _anchor = {0, 0, 1, 1}; _offset = {m, m, -m, -m}; break;
  }
  apply_anchors();
}

void Control::apply_anchors() {
  if (dynamic_cast<Container*>(parent())) return;  // the container places its children
  Vec2 p = _parent_size();
  Vec2 pos(_anchor[0] * p.x + _offset[0], _anchor[1] * p.y + _offset[1]);
  Vec2 end(_anchor[2] * p.x + _offset[2], _anchor[3] * p.y + _offset[3]);
  _set_rect(pos, end - pos, true);
}

void Control::set_pivot_offset(Vec2 pivot) {
  _pivot = pivot;
  _update_transform();
}

// The origin depends on the scale, so it is recomputed to keep the pivot still. set_rotation does
// the same.
void Control::set_scale(Vec2 s) {
  Node2D::set_scale(s);
  _update_transform();
}

void Control::set_rotation(double r) {
  Node2D::set_rotation(r);
  _update_transform();
}

void Control::set_visible(bool v) {
  if (v == visible()) return;
  Node2D::set_visible(v);
  // Comes after the flag is changed, so the focus is checked with this branch already hidden.
  if (!v) Gui::get().check_focus();
  _notify_container();  // hidden children take no room in containers
}

void Control::set_clip_contents(bool clip) {
  _clip_contents = clip;
  set_clip_children(clip ? std::optional<Rect2>(Rect2(Vec2(), _size)) : std::nullopt);
}

void Control::set_h_size_flag(SizeFlag f) {
  _h_flag = f;
  _notify_container();
}

void Control::set_v_size_flag(SizeFlag f) {
  _v_flag = f;
  _notify_container();
}

void Control::set_h_expand(bool e) {
  _h_expand = e;
  _notify_container();
}

void Control::set_v_expand(bool e) {
  _v_expand = e;
  _notify_container();
}

void Control::set_focus_mode(FocusMode mode) {
  _focus_mode = mode;
  if (mode == FocusMode::NONE) release_focus();
}

bool Control::has_focus() const { return Gui::get().focus_owner() == this; }

void Control::grab_focus() {
  if (_focus_mode == FocusMode::NONE || !is_inside_tree() || !is_visible_in_tree()) return;
  Gui::get()._set_focus(this);
}

// The test keeps a control from clearing a focus that belongs to another one.
void Control::release_focus() {
  if (has_focus()) Gui::get()._set_focus(nullptr);
}

bool Control::is_hovered() const { return Gui::get().hovered() == this; }

bool Control::can_navigate_to() const {
  return _focus_mode == FocusMode::ALL && is_inside_tree() && is_visible_in_tree();
}

void Control::_enter_tree() {
  if (dynamic_cast<Container*>(parent()))
    _notify_container();
  else
    apply_anchors();
}

void Control::_exit_tree() {
  Gui::get()._forget(this);
  _notify_container();
}

}  // namespace engine
