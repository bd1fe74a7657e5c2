// Control: the base of every widget. A rectangle placed by anchors and offsets in its parent
// (or by the container it sits in), with a minimum size, a pivot for scale and rotation,
// pointer handling, keyboard focus with four neighbours and a next/previous order, and hover.
#pragma once

#include <array>

#include "engine/core/lifetime.h"
#include "engine/core/signal.h"
#include "engine/render/draw_node.h"

namespace engine {

struct InputEvent;

/// What a control does with pointer events over it.
enum class MouseFilter {
  STOP,    ///< takes them; they reach nothing beneath
  PASS,    ///< takes them; what it leaves goes on to its parent controls
  IGNORE,  ///< never sees them; they reach what lies beneath
};

/// How a control takes the keyboard focus.
enum class FocusMode {
  NONE,   ///< never
  CLICK,  ///< when clicked or asked to, not by navigation
  ALL,    ///< by clicking, asking and navigation
};

/// The four sides of a rectangle (anchors, offsets, focus neighbours).
enum class Side { LEFT, TOP, RIGHT, BOTTOM };

/// Places of a control in its parent for set_anchors_preset.
enum class LayoutPreset {
  TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, CENTER, TOP_WIDE, BOTTOM_WIDE, FULL_RECT,
};

/// How a control uses the room a container gives it along one axis.
enum class SizeFlag {
  FILL,           ///< takes all of it
  SHRINK_BEGIN,   ///< its minimum size, at the start
  SHRINK_CENTER,  ///< its minimum size, in the middle
  SHRINK_END,     ///< its minimum size, at the end
};

/// A widget: a rectangle from (0, 0) to its size in its own space.
class Control : public DrawNode {
 public:
  explicit Control(std::string name = "Control");
  ~Control() override;

  // --- rectangle ---------------------------------------------------------------------------
  /// Top-left corner in the parent's space (before pivot, scale and rotation). Node2D's own
  /// position, the origin of the transform, follows from it, the pivot, scale and rotation.
  Vec2 position() const { return _rect_position; }
  /// Moves the control (its anchors stay; the offsets follow).
  void set_position(Vec2 p) override;
  /// The size in pixels (never below the minimum size).
  Vec2 size() const { return _size; }
  /// Resizes the control (at least to its minimum size).
  void set_size(Vec2 s);
  /// The rectangle in the parent's space.
  Rect2 rect() const { return Rect2(_rect_position, _size); }
  /// Moves and resizes the control at once.
  void set_rect(Rect2 r) { _set_rect(r.position, r.size, false); }
  /// The bounding rectangle in the space of the screen layer.
  Rect2 global_rect() const;
  /// Whether a point of the layer's space lies on the control (and inside every clipping
  /// ancestor).
  bool has_global_point(Vec2 p) const;

  /// A minimum size set by the user of the control.
  Vec2 custom_minimum_size() const { return _custom_min; }
  void set_custom_minimum_size(Vec2 s);
  /// The larger of the custom minimum size and what the content needs.
  Vec2 minimum_size() const;
  /// Tells the control and its container that the content's minimum size changed.
  void update_minimum_size();

  // --- anchors -------------------------------------------------------------------------------
  /// An anchor: the fraction of the parent's width or height that a side follows.
  double anchor(Side side) const { return _anchor[static_cast<int>(side)]; }
  void set_anchor(Side side, double value);
  /// An offset: the distance of a side from its anchor, in pixels.
  double offset(Side side) const { return _offset[static_cast<int>(side)]; }
  void set_offset(Side side, double value);
  /// Sets the anchors and offsets of a preset. Corner and centre presets keep the current size
  /// with `margin` between the control and the parent's edges; wide presets and FULL_RECT
  /// stretch with `margin` on every stretched side.
  void set_anchors_preset(LayoutPreset preset, double margin = 0.0);
  /// Recomputes the rectangle from the anchors and offsets in the parent's rectangle.
  void apply_anchors();

  // --- transform -------------------------------------------------------------------------------
  /// The point (in the control's own space) that scale and rotation turn about.
  Vec2 pivot_offset() const { return _pivot; }
  void set_pivot_offset(Vec2 pivot);
  void set_scale(Vec2 s) override;
  void set_rotation(double r) override;

  // --- visibility ------------------------------------------------------------------------------
  /// Shows or hides the control; a hidden branch loses the focus at once.
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  /// Whether the control draws its children only inside its rectangle.
  bool clip_contents() const { return _clip_contents; }
  void set_clip_contents(bool clip);

  // --- containers ------------------------------------------------------------------------------
  /// How the control uses the room a container gives it, across and down.
  SizeFlag h_size_flag() const { return _h_flag; }
  SizeFlag v_size_flag() const { return _v_flag; }
  void set_h_size_flag(SizeFlag f);
  void set_v_size_flag(SizeFlag f);
  /// Whether the control takes a share of the container's spare room, across and down.
  bool h_expand() const { return _h_expand; }
  bool v_expand() const { return _v_expand; }
  void set_h_expand(bool e);
  void set_v_expand(bool e);

  // --- pointer and focus -----------------------------------------------------------------------
  MouseFilter mouse_filter() const { return _mouse_filter; }
  void set_mouse_filter(MouseFilter f) { _mouse_filter = f; }
  FocusMode focus_mode() const { return _focus_mode; }
  /// Sets the focus mode; NONE takes the focus away from the control.
  void set_focus_mode(FocusMode mode);
  /// Whether the control has the keyboard focus.
  bool has_focus() const;
  /// Asks for the focus (nothing happens for FocusMode NONE or outside a tree).
  void grab_focus();
  /// Gives the focus up when the control has it.
  void release_focus();
  /// Whether the pointer is over the control.
  bool is_hovered() const;
  /// The control that focus moves to from this one towards a side (null: found by position).
  Control* focus_neighbor(Side side) const { return _neighbors[static_cast<int>(side)].get(); }
  void set_focus_neighbor(Side side, Control* c) { _neighbors[static_cast<int>(side)] = c; }
  /// The next and previous controls of the focus order (null: the tree order).
  Control* focus_next() const { return _next.get(); }
  void set_focus_next(Control* c) { _next = c; }
  Control* focus_previous() const { return _previous.get(); }
  void set_focus_previous(Control* c) { _previous = c; }
  /// Whether the control can take the focus now by navigation.
  bool can_navigate_to() const;

  /// Asks for the control to be drawn anew; emits redraw_requested at once.
  void queue_redraw() { redraw_requested.emit(); }

  /// The nearest Control ancestor, or null.
  Control* parent_control() const;

  // --- signals ---------------------------------------------------------------------------------
  /// Emitted after the size changed.
  Signal<> resized;
  /// Emitted when the minimum size may have changed (the content or a child's changed).
  Signal<> minimum_size_changed;
  /// Emitted when the control gains the focus.
  Signal<> focus_entered;
  /// Emitted when the control loses the focus.
  Signal<> focus_exited;
  /// Emitted when the pointer comes over the control.
  Signal<> mouse_entered;
  /// Emitted when the pointer leaves the control.
  Signal<> mouse_exited;
  /// Emitted whenever the control's look may have changed (buttons: every state change).
  Signal<> redraw_requested;

  /// Rasterises the glyphs its text will need when drawn at `screen_scale` screen pixels per
  /// pixel of its own (labels; other controls have none), shown or not.
  virtual void prepare_glyphs(double screen_scale) { (void)screen_scale; }

  // --- for subclasses and the Gui --------------------------------------------------------------
  /// Input for this control: pointer events (positions in the control's own space) and, for
  /// the focus owner, keys and actions. Call event.accept() to consume it.
  virtual void _gui_input(InputEvent& event) { (void)event; }
  /// The minimum size that the content needs.
  virtual Vec2 _content_minimum_size() const { return {}; }
  /// Called after the size changed.
  virtual void _size_changed() {}
  /// Places the child controls after the size changed (by their anchors; containers sort).
  virtual void _layout_children();
  /// Called after the focus came or went.
  virtual void _focus_changed() {}
  /// Called after the pointer came or went.
  virtual void _hover_changed() {}

  void _enter_tree() override;
  void _exit_tree() override;

 private:
  void _update_transform();
  void _set_rect(Vec2 position, Vec2 size, bool keep_offsets);
  void _update_offsets();
  Vec2 _parent_size() const;
  void _notify_container();

  Vec2 _rect_position;
  Vec2 _size;
  Vec2 _custom_min;
  Vec2 _pivot;
  std::array<double, 4> _anchor{0, 0, 0, 0};
  std::array<double, 4> _offset{0, 0, 0, 0};
  bool _clip_contents = false;
  SizeFlag _h_flag = SizeFlag::FILL;
  SizeFlag _v_flag = SizeFlag::FILL;
  bool _h_expand = false;
  bool _v_expand = false;
  MouseFilter _mouse_filter = MouseFilter::STOP;
  FocusMode _focus_mode = FocusMode::NONE;
  std::array<Handle<Control>, 4> _neighbors;
  Handle<Control> _next, _previous;
};

}  // namespace engine
