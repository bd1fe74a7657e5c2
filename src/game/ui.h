// UI: the game's widget kit. Only class-level constants, caches and functions: the letter-spaced
// display font and the text labels (plain, menu colours, small-caps titles), the recoloured and
// round icons, the menu and image buttons with their pulse, press feedback and click sound, a
// few layout helpers, and the player card. Every screen builds its widgets through it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/control.h"

namespace engine {
class Button;
class Font;
class Label;
class Node2D;
class RichTextLabel;
class StyleBoxTexture;
class Texture;
}  // namespace engine

namespace game {

/// The widget kit (never instantiated).
class UI {
 public:
  UI() = delete;

  // --- text labels and small caps ----------------------------------------------------------
  /// Text of plain labels.
  static constexpr engine::Color TEXT_COLOR{1.0, 1.0, 1.0};
  /// Outline of plain labels.
  static constexpr engine::Color OUTLINE_COLOR{0.1, 0.1, 0.1};
  /// Text of menu labels and small-caps labels.
  static constexpr engine::Color MENU_TEXT{0.804, 0.0, 0.0};
  /// Outline of menu labels and small-caps labels.
  static constexpr engine::Color MENU_OUTLINE{0.0, 0.0, 0.0};
  /// Extra space between letters as a fraction of the font size.
  static constexpr double LETTER_SPACING = 1.0 / 32.0;
  /// The smallest letter spacing and the thinnest outline, in pixels.
  static constexpr int MIN_SPACING = 4;
  static constexpr int MIN_OUTLINE = 4;

  /// The base font with the letter spacing that suits `size` (cached per spacing for the run).
  static std::shared_ptr<engine::Font> spaced_font(int size);
  /// The letter spacing in pixels for a font size: the larger of 4 and size / 32, rounded.
  static int letter_spacing(int size);
  /// The outline width of a plain label: the larger of 4 and size / 6 (whole pixels).
  static int label_outline(int size);
  /// The outline width of menu and small-caps labels: the larger of 4 and size / 7.
  static int menu_outline(int size);
  /// The font size of the small letters of small caps: size × 0.8, rounded.
  static int small_size(int size);
  /// The number of spaced font variants made so far.
  static size_t spaced_font_count();

  /// A white label with a near-black outline, its text centred; bound to `text_key` when
  /// `localized`, else showing `text_key` as it is.
  static std::unique_ptr<engine::Label> label(const std::string& text_key, int size = 48,
                                              bool localized = true);
  /// A localized label in menu colours.
  static std::unique_ptr<engine::Label> menu_label(const std::string& text_key, int size = 48);
  /// A red title in small caps that sizes itself to its content.
  static std::unique_ptr<engine::RichTextLabel> caps_label(const std::string& text_key, int size = 128,
                                                           bool localized = true);
  /// The markup that draws `text` in small caps at font size `size`.
  static std::string small_caps(const std::string& text, int size);
  /// The width of `text` drawn in small caps at font size `size` (0 without a font).
  static double small_caps_width(const std::string& text, int size);
  /// The largest font size up to `size` (and no smaller than 3/4 of it) at which `text` in small
  /// caps is at most `width` wide.
  static int small_caps_size_within(const std::string& text, int size, double width);

  // --- buttons and icons ----------------------------------------------------------------------
  /// The round plate behind every round icon (also the fire button plate and slider fill).
  static constexpr engine::Color ICON_PLATE{0.8, 0.1, 0.1};
  /// Symbol colour at rest and of disabled buttons.
  static constexpr engine::Color ICON_NORMAL{1.0, 0.698, 0.2};
  /// Symbol colour under the pointer or with focus.
  static constexpr engine::Color ICON_HOVER{1.0, 0.9, 0.2};
  /// Symbol colour while pressed.
  static constexpr engine::Color ICON_PRESSED{0.6, 0.4, 0.1};
  /// Tint of a whole disabled button.
  static constexpr engine::Color DISABLED_TINT{0.5, 0.5, 0.5, 0.8};
  /// The icons that exist as plate and symbol in "menu/icon".
  static constexpr std::array<std::string_view, 8> ROUND_ICONS{
      "Back", "Fire", "Music", "Options", "Pause", "Play", "Quit", "Restart"};
  /// Pulse factors of the menu and round buttons, and of the other image buttons.
  static constexpr double MENU_PULSE = 1.04;
  static constexpr double IMAGE_PULSE = 1.02;
  /// The scale of a button while it is held down.
  static constexpr double PRESSED_SCALE = 0.95;
  /// Seconds of each half of a pulse.
  static constexpr double PULSE_HALF_SECONDS = 0.5;

  /// The image resized to `height` pixels (null when it is missing).
  static std::shared_ptr<engine::Texture> scaled_icon(const std::string& folder, const std::string& file,
                                                      int height);
  /// The image resized to `height` and multiplied by `c` (null when it is missing).
  static std::shared_ptr<engine::Texture> tinted(const std::string& folder, const std::string& file,
                                                 int height, engine::Color c);
  /// The round icon at `height` with its symbol in `symbol`; the plain image of "menu" when the
  /// plate or symbol is missing; null when that is missing too.
  static std::shared_ptr<engine::Texture> round_icon(const std::string& icon_name, int height,
                                                     engine::Color symbol);
  /// A colour as eight lower-case hexadecimal digits, red, green, blue, alpha.
  static std::string color_key(engine::Color c);
  /// Whether the icon cache holds a texture under this key.
  static bool icon_cached(const std::string& key);
  /// How many source images have been resized for icons while they were made (each image and
  /// height once), and how many were resized ahead on worker threads.
  static size_t icon_resize_count();
  static size_t icon_resizes_ahead();
  /// How many of those resized ahead no icon has taken yet.
  static size_t icon_resizes_untaken();
  /// An icon of "menu" at a height: a round icon (ROUND_ICONS) by its name, else a plain image.
  struct IconSize {
    std::string name;
    int height = 0;
  };
  /// Starts resizing the images of these icons on worker threads, all at once, while a scene
  /// goes on building; the icons made of them take the results. Nothing on the web.
  static void resize_ahead(const std::vector<IconSize>& icons);
  /// The font size of menu buttons unless they are given another.
  static constexpr int MENU_FONT_SIZE = 128;
  /// The height of a menu button's icon for its font size.
  static int menu_icon_height(int font_size);
  /// The height the slider's track and fill are drawn at.
  static constexpr int SLIDER_HEIGHT = 72;

  /// A button with a round icon and a small-caps caption side by side, named `text_key`.
  static std::unique_ptr<engine::Button> menu_button(const std::string& icon_name,
                                                     const std::string& text_key, int font_size = MENU_FONT_SIZE);
  /// A button with an image and an optional caption below, named `text_key` (or `icon_name`).
  static std::unique_ptr<engine::Button> image_button(const std::string& icon_folder,
                                                      const std::string& icon_name,
                                                      const std::string& text_key,
                                                      engine::Vec2 image_size, int font_size = 44,
                                                      double off_alpha = 0.9, bool caps = false);
  /// An image button with a square image of side `icon_size`.
  static std::unique_ptr<engine::Button> icon_button(const std::string& icon_folder,
                                                     const std::string& icon_name,
                                                     const std::string& text_key, int icon_size = 150,
                                                     int font_size = 44);
  /// The focus pulse (up to `pulse` and back, endlessly) and the press feedback.
  static void animate_states(engine::Button* b, double pulse);
  /// Plays "Click" whenever the widget gains the focus, unless the focus was set silently.
  static void add_click_sound(engine::Control* c);
  /// Removes the button's own boxes in all six states.
  static void _no_boxes(engine::Button* b);
  /// Disables a button (it then takes no focus at all) or enables it again.
  static void set_disabled(engine::Button* b, bool disabled);
  /// Gives `c` the focus without the click sound (nothing for null).
  static void focus_silently(engine::Control* c);
  /// The colour of a button's symbol for its state.
  static engine::Color _symbol_color(const engine::Button* b);

  /// Makes `c` fill its parent exactly; returns it.
  static engine::Control* full_rect(engine::Control* c);
  /// Anchors `c` at a place of its parent, keeping its size and `margin` (whole pixels) to the
  /// parent's edges.
  static void place(engine::Control* c, engine::LayoutPreset preset, double margin);
  /// The "Slider" image as a nine-part style tinted `c`.
  static std::shared_ptr<engine::StyleBoxTexture> slider_box(engine::Color c);

  // --- player card ----------------------------------------------------------------------------
  /// The reference size of a card.
  static constexpr engine::Vec2 CARD_SIZE{200.0, 262.0};
  /// The name's font size at card scale 1.
  static constexpr int CARD_NAME_SIZE = 46;
  /// Opacity of the background panel's fill.
  static constexpr double CARD_BG_ALPHA = 0.9;

  /// Sizes `card` and adds its "Background", "Frame" and "NameBox" (with "Name").
  static void build_player_card(engine::Control* card, engine::Vec2 size);
  /// Colours the card for an animal and binds its name.
  static void set_player_card(engine::Control* card, const std::string& type, engine::Color frame_col,
                              engine::Color bg_col);
  /// The scale of the animal figure on this card.
  static double card_rig_scale(const engine::Control* card);
  /// Where the figure's origin goes in the card's "Background" panel.
  static engine::Vec2 card_rig_position(const engine::Control* card);
  /// The card's figure hook: scales and places any figure (the game's CharacterRig) and puts it
  /// into the card's "Background" panel, which clips it. Returns the figure.
  static engine::Node2D* put_card_figure(engine::Control* card, std::unique_ptr<engine::Node2D> figure);
};

}  // namespace game
