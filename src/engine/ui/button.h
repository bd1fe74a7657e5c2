// Button: a control that can be pressed by the pointer, touch, or ui_accept while it has the
// focus. It may be a toggle (on and off) and belong to an exclusive group, be flat (no boxes),
// or be disabled. It draws the style of its state and the focus style on top, and asks to be
// redrawn (redraw_requested) whenever its hover, press, focus, toggle or disabled state changes.
#pragma once

#include <array>
#include <memory>

#include "engine/ui/button_group.h"
#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

namespace engine {

/// What a button shows.
enum class DrawMode { NORMAL, PRESSED, HOVER, DISABLED, HOVER_PRESSED };
/// The six style slots of a button.
enum class ButtonStyle { NORMAL, HOVER, PRESSED, HOVER_PRESSED, FOCUS, DISABLED };

/// A pressable widget.
class Button : public Control {
 public:
  explicit Button(std::string name = "Button");
  ~Button() override;

  /// Whether the button toggles between on and off when pressed.
  bool toggle_mode() const { return _toggle; }
  void set_toggle_mode(bool on);
  /// Whether a toggle button is on.
  bool is_pressed() const { return _on; }
  /// Turns a toggle button on or off; emits toggled when that changes (and turns the rest of its
  /// group off when it turns on).
  void set_pressed(bool on);
  /// As set_pressed but without any signal and without touching the group.
  void set_pressed_no_signal(bool on);
  /// Whether the button is held down now (by the pointer over it, or by a key).
  bool is_held() const { return _press_attempt && _inside; }
  /// Whether the button ignores presses.
  bool is_disabled() const { return _disabled; }
  void set_disabled(bool disabled);
  /// Whether the button draws no boxes except the focus style.
  bool is_flat() const { return _flat; }
  void set_flat(bool flat);
  /// The group the button belongs to (null: none).
  const std::shared_ptr<ButtonGroup>& button_group() const { return _group; }
  void set_button_group(std::shared_ptr<ButtonGroup> group);
  /// The state the button shows.
  DrawMode draw_mode() const;

  /// The style of a slot.
  const std::shared_ptr<StyleBox>& style(ButtonStyle slot) const { return _styles[static_cast<int>(slot)]; }
  void set_style(ButtonStyle slot, std::shared_ptr<StyleBox> style);

  /// Emitted when a press completes (on release over the button, or of the key).
  Signal<> pressed;
  /// Emitted when a toggle button turns on (true) or off (false).
  Signal<bool> toggled;
  /// Emitted when the button goes down, and when it comes up again.
  Signal<> button_down;
  Signal<> button_up;

  void _gui_input(InputEvent& event) override;
  void draw(Canvas& canvas) override;
  void _focus_changed() override;
  void _hover_changed() override { queue_redraw(); }

 private:
  void _press_start(bool by_key);
  void _press_end(bool activate);

  bool _toggle = false;
  bool _on = false;
  bool _disabled = false;
  bool _flat = false;
  bool _press_attempt = false;
  bool _inside = false;
  bool _by_key = false;
  std::shared_ptr<ButtonGroup> _group;
  std::array<std::shared_ptr<StyleBox>, 6> _styles;
};

}  // namespace engine
