// MenuController: the root of the menu scene. It reads "--menu-state=" and "--players=", starts
// the menu music, sets up the camera and the three skies (only the shown one runs), builds the
// four pages (main page, player selection, level selection, options) of which one is visible,
// switches between them with a silent first focus, routes the cancel action by page, and leaves
// the scene for a match or out of the program (on the desktop) or to the hosting page (web).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/image.h"
#include "game/game_settings.h"
#include "game/ui.h"

namespace engine {
class Button;
class Camera2D;
class Control;
class HSlider;
class TextureRect;
}  // namespace engine

namespace game {

class LevelSelection;
class LicenseView;
class PlayerSelection;
class Skybox;

/// The menu scene's controller.
class MenuController : public engine::Node {
 public:
  /// The screen layer of the pages (the licence view lies above it).
  static constexpr int PAGE_LAYER = 10;
  /// Pixels between the main page's buttons; between the options page's rows; between the flags;
  /// between the music icon and the slider.
  static constexpr double MAIN_GAP = 56.0;
  static constexpr double OPTIONS_GAP = 40.0;
  static constexpr double LANGUAGE_GAP = 100.0;
  static constexpr double VOLUME_GAP = 30.0;
  /// The language buttons: picture size, caption size, opacity of the flag that is off.
  static constexpr engine::Vec2 FLAG_SIZE{416.0, 234.0};
  static constexpr int FLAG_CAPTION_SIZE = 120;
  static constexpr double FLAG_OFF_ALPHA = 0.7;
  /// The music icon's side and the slider's least size and step.
  static constexpr int MUSIC_ICON_SIZE = 110;
  static constexpr engine::Vec2 SLIDER_MIN_SIZE{560.0, 90.0};
  static constexpr double VOLUME_STEP = 0.01;
  /// The slider's looks: track tint, the styles' top and bottom margins, the handle's colours
  /// while highlighted and while dragged.
  static constexpr engine::Color TRACK_TINT{0.2, 0.2, 0.2};
  static constexpr double SLIDER_MARGIN = 22.0;
  static constexpr engine::Color HANDLE_HIGHLIGHT{1.0, 0.9, 0.1};
  static constexpr engine::Color HANDLE_DRAGGING{1.0, 0.5, 0.1};
  /// The handle image's size, corner radius, border and the height of its shaded lip.
  static constexpr int HANDLE_WIDTH = 30;
  static constexpr int HANDLE_HEIGHT = 86;
  static constexpr double HANDLE_RADIUS = 10.0;
  static constexpr double HANDLE_BORDER = 5.0;
  static constexpr int HANDLE_LIP = 8;
  /// The licences link: size, distance from the right and the bottom edge, pulse, font size.
  static constexpr engine::Vec2 LINK_SIZE{410.0, 60.0};
  static constexpr double LINK_RIGHT = 30.0;
  static constexpr double LINK_BOTTOM = 20.0;
  static constexpr double LINK_PULSE = 1.06;
  static constexpr int LINK_FONT_SIZE = 40;
  /// Where the web build sends the page when it has no quit function of its own.
  static const char* const HOME_URL;

  MenuController();
  ~MenuController() override;

  /// Leaves the program (desktop) or hands over to the hosting page (web build).
  void quit_game();
  /// Starts the match.
  void play_game();
  /// Shows a page.
  void _show(MenuState state);
  /// Shows the sky of a level (the snow level has the day sky).
  void _set_skybox(GameLevel level);

  /// Applies "--menu-state=" and "--players=" from the game's arguments (a later one wins; a
  /// number that is no page gives the main page).
  static void read_command_line(const std::vector<std::string>& args, GameSettings& settings);
  /// The icons that the pages make, resized ahead while the menu is built.
  static std::vector<UI::IconSize> icons();
  /// The JavaScript that quits from the web page: the page's wimmelPottzQuit when it has one,
  /// else a visit to `home_url`.
  static std::string web_quit_expression(const std::string& home_url);
  /// `text` as a JavaScript string literal that cannot end the string, the script or the line.
  static std::string js_string_literal(const std::string& text);
  /// The slider's handle in a colour: 30 × 86, rounded, a black border and a darker lip.
  static engine::Image slider_handle_image(engine::Color c);
  /// Makes a control fill the screen layers' space (which follows the window).
  static void fit_to_screen(engine::Control* c);

  /// The page of a state, the widget a page focuses first.
  engine::Control* page(MenuState state) const { return _pages[static_cast<int>(state)]; }
  engine::Control* first_focus(MenuState state) const { return _first_focus[static_cast<int>(state)]; }
  /// The page shown now.
  MenuState shown() const { return _shown; }
  /// The two pages with their own classes.
  PlayerSelection* player_selection() const { return _player_selection; }
  LevelSelection* level_selection() const { return _level_selection; }
  /// The sky shown now, the sky built for a level (null when none), and the view width.
  Skybox* current_skybox() const { return _current_sky; }
  Skybox* skybox(GameLevel level) const;
  double view_width() const { return _view_width; }
  engine::Camera2D* camera() const { return _camera; }
  /// Widgets of the options page.
  engine::Button* language_button(const std::string& code) const;
  engine::HSlider* volume_slider() const { return _slider; }
  engine::TextureRect* music_icon() const { return _music_icon; }
  engine::Button* options_back_button() const { return _options_back; }
  engine::Button* licenses_link() const { return _link; }
  /// The open licence view, or null.
  LicenseView* license_view() const;

  void _ready() override;
  void _process(double dt) override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _start_camera();
  Skybox* _make_sky(GameLevel level);
  void _build_skies_in_advance();
  void _build_pages();
  std::unique_ptr<engine::Control> _build_main_page();
  std::unique_ptr<engine::Control> _build_options_page();
  std::unique_ptr<engine::Control> _language_row();
  std::unique_ptr<engine::Control> _volume_row();
  std::unique_ptr<engine::Button> _licenses_link();
  void _on_language_pressed(const std::string& code);
  void _on_volume_changed(double value);
  void _open_licenses();

  engine::Camera2D* _camera = nullptr;
  double _view_width = 0.0;
  std::map<GameLevel, Skybox*> _skies;
  Skybox* _current_sky = nullptr;
  engine::Control* _root = nullptr;
  std::array<engine::Control*, 4> _pages{};
  std::array<engine::Control*, 4> _first_focus{};
  MenuState _shown = MenuState::MAIN_MENU;
  PlayerSelection* _player_selection = nullptr;
  LevelSelection* _level_selection = nullptr;
  std::map<std::string, engine::Button*> _language_buttons;
  engine::HSlider* _slider = nullptr;
  engine::TextureRect* _music_icon = nullptr;
  engine::Button* _options_back = nullptr;
  engine::Button* _link = nullptr;
  bool _started = false;
};

}  // namespace game
