// MenuController: start-up, skies, page switching, cancel and quitting, and the main and options
// pages with the language buttons, the volume slider and the licences link.
#include "game/menu_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/platform/options.h"
#include "engine/render/camera_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/button_group.h"
#include "engine/ui/center_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/texture_rect.h"
#include "game/audio_manager.h"
#include "game/level_selection.h"
#include "game/license_view.h"
#include "game/localization.h"
#include "game/match_display.h"
#include "game/player_selection.h"
#include "game/scene_loader.h"
#include "game/skybox.h"
#include "game/ui.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef WIMMEL_HOME_URL
// Runs the start menu: _ready reads the command line, then builds the camera, the skies and four
// pages, and _show switches between the pages. MenuState ties this together, since it indexes the
// pages, their names and their first focus, and the shown state is also written to the game
// settings. Skies are built once per level and afterwards only shown or hidden, with their updates
// stopped while hidden. Buttons and the cancel action lead back to _show, play_game or quit_game.
// The order in _ready matters: skies need the camera's view width, and _show needs the pages.
#define WIMMEL_HOME_URL "/"
#endif

namespace game {

using engine::Button;
using engine::Color;
using engine::Vec2;

const char* const MenuController::HOME_URL = WIMMEL_HOME_URL;

namespace {
constexpr double VIEW_HEIGHT_PX = 1200.0;  // world pixels every scene's camera shows
// Indexed by MenuState, so the order must follow the enum, as must the page array in _build_pages.
constexpr const char* PAGE_NAMES[] = {"main", "players", "levels", "options"};

struct Language {
  const char* code;
  const char* flag;
  const char* caption_key;
};
constexpr Language LANGUAGES[] = {{"de", "FlagHessen", "Menu_German"}, {"en", "FlagAmerica", "Menu_English"}};

// The text after the first "=" of an option, up to a second "=".
std::string option_value(const std::string& arg) {
  // "--players=a,b=c" gives "a,b". The argument must contain a "=", which the callers ensure by
  // checking the prefix first.
  size_t eq = arg.find('=');
  std::string rest = arg.substr(eq + 1);
  return rest.substr(0, rest.find('='));
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result is never empty.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + 1)
    out.push_back(text.substr(start, at - start));
  out.push_back(text.substr(start));
  return out;
}

// Reads a page number and falls back to the main menu for whatever is not one: no digits, a number
// too large for int, a negative one or one past the last page.
MenuState menu_state_from(const std::string& text) {
  int n = -1;
  size_t used = 0;
  try {
    n = std::stoi(text, &used);
  } catch (...) {
    return MenuState::MAIN_MENU;
  }
  // std::stoi stops at the first character it cannot use, so "2x" would pass as 2 without the
  // length check.
  if (used != text.size() || n < 0 || n > static_cast<int>(MenuState::OPTIONS_MENU)) return MenuState::MAIN_MENU;
  return static_cast<MenuState>(n);
}

// Turns a subtree's frame and physics updates on or off.
void set_processing(engine::Node* node, bool on) {
  node->set_process(on);
  node->set_physics_process(on);
  for (const auto& child : node->children()) set_processing(child.get(), on);
}

std::unique_ptr<engine::Control> centred_page(const std::string& name, std::unique_ptr<engine::Control> column) {
  auto page = std::make_unique<engine::CenterContainer>(name);
  page->set_mouse_filter(engine::MouseFilter::IGNORE);
  page->add_child(std::move(column));
  return page;
}

std::unique_ptr<engine::VBoxContainer> column(const std::string& name, double gap) {
  auto c = std::make_unique<engine::VBoxContainer>(name);
  c->set_separation(gap);
  c->set_mouse_filter(engine::MouseFilter::IGNORE);
  return c;
}
}  // namespace

MenuController::MenuController() : Node("MenuController") {}
MenuController::~MenuController() = default;

// --- start-up --------------------------------------------------------------------------------

void MenuController::read_command_line(const std::vector<std::string>& args, GameSettings& settings) {
  for (const std::string& arg : args) {
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test. Other arguments are passed over, and of a repeated option the last one counts.
    if (arg.rfind("--menu-state=", 0) == 0) settings.menu_state = menu_state_from(option_value(arg));
    else if (arg.rfind("--players=", 0) == 0) settings.players = split(option_value(arg), ',');
  }
}

void MenuController::_ready() {
  // A further _ready must not build the camera, skies and pages a second time.
  if (_started) return;
  _started = true;
  GameSettings* settings = GameSettings::instance();
  settings->game_scene = GameScene::MENU;
  // Comes before the building, because the menu state given here decides which page is shown at
  // the end.
  read_command_line(engine::program_args(), *settings);
  if (AudioManager* audio = AudioManager::instance()) audio->play_music(settings->game_scene, settings->game_level());
  // The icons' resizing runs on worker threads while the skies and pages are built.
  UI::resize_ahead(icons());
  // Sets _view_width, which the skies made below are created with.
  _start_camera();
  // Runs before the other skies are built, so the level's own sky is already there and visible,
  // and _build_skies_in_advance passes over it.
  _set_skybox(settings->game_level());
  _build_skies_in_advance();
  _build_pages();
  _show(settings->menu_state);
  // The match's pause button and menus are built with the match, at once, from images fresh
  // from their files only now: those are resized while the menu is shown.
  UI::resize_ahead(MatchDisplay::icons());
}

std::vector<UI::IconSize> MenuController::icons() {
  // Has to be the same height the menu buttons use, or the icons resized ahead would not fit them.
  const int button = UI::menu_icon_height(UI::MENU_FONT_SIZE);
  return {{"Play", button}, {"Options", button}, {"Quit", button}, {"Back", button},
          {"Music", MUSIC_ICON_SIZE}, {"Slider", UI::SLIDER_HEIGHT}};
}

void MenuController::_start_camera() {
  // In screen pixels: the renderer's viewport once it draws, else the widget stage's.
  Vec2 viewport = engine::Gui::get().viewport_size();
  if (engine::Renderer* r = engine::Renderer::get(); r && r->viewport_size().x > 0) viewport = r->viewport_size();
  // Stands in when no size is known yet; the shape of 16:9 also keeps the divisions below from
  // dividing by zero.
  if (viewport.x <= 0 || viewport.y <= 0) viewport = {16.0, 9.0};
  _camera = add(std::make_unique<engine::Camera2D>("Camera"));
  // Fits VIEW_HEIGHT_PX world pixels into the screen's height: 1920 by 1080 gives a zoom of 0.9
  // and a view width of 1200 * 1920 / 1080 = 2133.3.
  _camera->set_zoom(viewport.y / VIEW_HEIGHT_PX);
  _camera->make_current();
  _view_width = VIEW_HEIGHT_PX * viewport.x / viewport.y;
}

void MenuController::_process(double) {
  // Checked in each frame, so the pages follow a change of the window's size.
  if (_root) fit_to_screen(_root);
}

void MenuController::fit_to_screen(engine::Control* c) {
  // The screen layers' space, which the widget stage follows.
  const Vec2 size = engine::Gui::get().viewport_size();
  // Sets the rectangle only when it differs, so an unchanged screen causes no new layout.
  if (c->size() != size || c->position() != Vec2()) c->set_rect(engine::Rect2({0.0, 0.0}, size));
}

// --- skies -----------------------------------------------------------------------------------

Skybox* MenuController::skybox(GameLevel level) const {
  auto it = _skies.find(level);
  return it == _skies.end() ? nullptr : it->second;
}

// Makes a level's sky at most once; later calls return the one in _skies. The level stored as
// metadata is what _set_skybox compares with.
Skybox* MenuController::_make_sky(GameLevel level) {
  if (Skybox* sky = skybox(level)) return sky;
  Skybox* sky = add(Skybox::create(level, _view_width, Skybox::Mode::MENU));
  sky->set_meta("level", level);
  _skies[level] = sky;
  return sky;
}

void MenuController::_set_skybox(GameLevel level) {
  // The snow level shares the sky of the city by day. The mapping comes before the comparison, so
  // going from one of these levels to the other leaves the running sky untouched.
  const GameLevel sky_level = level == GameLevel::SNOW_LAND ? GameLevel::CITY_DAY : level;
  if (_current_sky && _current_sky->meta_or("level", GameLevel::NONE) == sky_level) return;
  if (_current_sky) {
    _current_sky->set_visible(false);
    // Hiding alone would let the old sky's nodes go on updating, so their processing is switched
    // off too.
    set_processing(_current_sky, false);
  }
  Skybox* sky = _make_sky(sky_level);
  sky->set_visible(true);
  set_processing(sky, true);
  _current_sky = sky;
}

void MenuController::_build_skies_in_advance() {
  for (GameLevel level : {GameLevel::CITY_DAY, GameLevel::CITY_NIGHT, GameLevel::TROPIC_ISLAND}) {
    // A sky that exists may be the one on show, and the lines below would hide it.
    if (skybox(level)) continue;
    Skybox* sky = _make_sky(level);
    sky->set_visible(false);
    set_processing(sky, false);
  }
}

// --- pages -----------------------------------------------------------------------------------

void MenuController::_build_pages() {
  auto layer = std::make_unique<engine::ScreenLayer>(PAGE_LAYER, "Pages");
  auto root = std::make_unique<engine::Control>("Root");
  root->set_mouse_filter(engine::MouseFilter::IGNORE);
  _root = layer->add(std::move(root));
  add_child(std::move(layer));
  // The root gets the screen's size now, before the pages are stretched over it, instead of
  // waiting for the next _process.
  fit_to_screen(_root);

  auto show = [this](MenuState s) { _show(s); };
  auto player = PlayerSelection::create(show);
  // The pointers are taken before the pages are moved into the tree, which then owns them.
  _player_selection = player.get();
  // The level page acts through these callbacks alone: it switches pages, changes the sky behind
  // the menu and starts the match.
  LevelSelection::Actions actions{show, [this](GameLevel l) { _set_skybox(l); }, [this] { play_game(); }};
  auto level = LevelSelection::create(std::move(actions));
  _level_selection = level.get();

  // The position in this array is the page's MenuState value. Building the main and options pages
  // also fills in their first focus, so only the other two are set below.
  std::unique_ptr<engine::Control> pages[4] = {_build_main_page(), std::move(player), std::move(level),
                                               _build_options_page()};
  _first_focus[static_cast<int>(MenuState::PLAYER_MENU)] = _player_selection->cards().front();
  _first_focus[static_cast<int>(MenuState::LEVEL_MENU)] = _level_selection->play_button();
  for (int i = 0; i < 4; ++i) {
    _pages[i] = _root->add(std::move(pages[i]));
    UI::full_rect(_pages[i]);
    _pages[i]->hide();
  }
}

void MenuController::_show(MenuState state) {
  // Kept in the settings as well, where _ready looks up the page to show.
  GameSettings::instance()->menu_state = state;
  _shown = state;
  for (int i = 0; i < 4; ++i) _pages[i]->set_visible(i == static_cast<int>(state));
  engine::Trace::event("menu_page", {{"page", PAGE_NAMES[static_cast<int>(state)]}});
  if (state == MenuState::PLAYER_MENU) _player_selection->refresh();
  if (state == MenuState::LEVEL_MENU) {
    // The match is a click away: its figures' parts are decoded while the player picks a level
    // (its other images are decoded during the fade, once the level is known).
    if (SceneLoader* loader = SceneLoader::instance()) loader->prepare_atlas(GameScene::GAME);
    // A selected level that cannot take the focus (the snow level) leaves it to Play.
    Button* selected = _level_selection->select_current();
    // A level button that takes the focus ends the function here; otherwise the general case below
    // focuses the page's first_focus, which is Play.
    if (selected && selected->focus_mode() != engine::FocusMode::NONE) {
      UI::focus_silently(selected);
      return;
    }
  }
  UI::focus_silently(first_focus(state));
}

std::unique_ptr<engine::Control> MenuController::_build_main_page() {
  auto list = column("Buttons", MAIN_GAP);
  struct Entry {
    const char* icon;
    const char* key;
  };
  constexpr Entry ENTRIES[] = {{"Play", "Menu_Player"}, {"Options", "Menu_Options"}, {"Quit", "Menu_Quit"}};
  std::vector<Button*> buttons;
  for (const Entry& e : ENTRIES) buttons.push_back(list->add(UI::menu_button(e.icon, e.key)));
  // The indices follow ENTRIES, so a change of order there has to be repeated here.
  buttons[0]->pressed.connect(this, [this] { _show(MenuState::PLAYER_MENU); });
  buttons[1]->pressed.connect(this, [this] { _show(MenuState::OPTIONS_MENU); });
  buttons[2]->pressed.connect(this, [this] { quit_game(); });
  _first_focus[static_cast<int>(MenuState::MAIN_MENU)] = buttons[0];
  return centred_page("MainMenu", std::move(list));
}

std::unique_ptr<engine::Control> MenuController::_build_options_page() {
  auto rows = column("Rows", OPTIONS_GAP);
  rows->add_child(_language_row());
  rows->add_child(_volume_row());
  auto back = UI::menu_button("Back", "Menu_Back");
  back->set_h_size_flag(engine::SizeFlag::SHRINK_CENTER);
  // Remembered because the focus returns to it when the licences are closed.
  _options_back = rows->add(std::move(back));
  _options_back->pressed.connect(this, [this] { _show(MenuState::MAIN_MENU); });
  auto page = std::make_unique<engine::Control>("Options");
  page->set_mouse_filter(engine::MouseFilter::IGNORE);
  // The rows are centred in a page of their own size, while the licences link is added beside
  // them, so that it can be anchored to the screen's corner.
  UI::full_rect(page->add(centred_page("Centre", std::move(rows))));
  page->add_child(_licenses_link());
  return page;
}

std::unique_ptr<engine::Control> MenuController::_language_row() {
  auto row = std::make_unique<engine::HBoxContainer>("Languages");
  row->set_separation(LANGUAGE_GAP);
  row->set_h_size_flag(engine::SizeFlag::SHRINK_CENTER);
  row->set_mouse_filter(engine::MouseFilter::IGNORE);
  auto group = std::make_shared<engine::ButtonGroup>();
  const std::string current = GameSettings::instance()->language();
  for (const Language& lang : LANGUAGES) {
    auto b = UI::image_button("menu", lang.flag, lang.caption_key, FLAG_SIZE, FLAG_CAPTION_SIZE, FLAG_OFF_ALPHA, true);
    b->set_toggle_mode(true);
    b->set_button_group(group);
    // Set without a signal, because showing the current choice must not count as a press and load
    // the language again.
    b->set_pressed_no_signal(current == lang.code);
    b->queue_redraw();
    const std::string code = lang.code;
    b->pressed.connect(this, [this, code] { _on_language_pressed(code); });
    Button* raw = row->add(std::move(b));
    _language_buttons[code] = raw;
    // The options page opens with the focus on the language in use.
    if (current == code) _first_focus[static_cast<int>(MenuState::OPTIONS_MENU)] = raw;
  }
  return row;
}

void MenuController::_on_language_pressed(const std::string& code) {
  GameSettings::instance()->set_language(code);
  // Loading emits language_changed, which renews the bound texts on all pages, including hidden
  // ones.
  if (Localization* loc = Localization::instance()) loc->load_language(code);
  engine::Trace::event("menu_language", {{"language", code}});
}

std::unique_ptr<engine::Control> MenuController::_volume_row() {
  auto row = std::make_unique<engine::HBoxContainer>("Volume");
  row->set_separation(VOLUME_GAP);
  row->set_h_size_flag(engine::SizeFlag::SHRINK_CENTER);
  row->set_mouse_filter(engine::MouseFilter::IGNORE);

  auto icon = std::make_unique<engine::TextureRect>("MusicIcon");
  icon->set_texture(UI::round_icon("Music", MUSIC_ICON_SIZE, UI::ICON_NORMAL));
  icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
  icon->set_custom_minimum_size({double(MUSIC_ICON_SIZE), double(MUSIC_ICON_SIZE)});
  icon->set_v_size_flag(engine::SizeFlag::SHRINK_CENTER);
  icon->set_mouse_filter(engine::MouseFilter::IGNORE);
  _music_icon = row->add(std::move(icon));

  auto slider = std::make_unique<engine::HSlider>("VolumeSlider");
  auto track = UI::slider_box(TRACK_TINT);
  auto fill = UI::slider_box(UI::ICON_PLATE);
  // Each box may be null, and then gets no margins. The fill serves for the highlighted state too,
  // so focus is shown by the handle and the music icon instead.
  for (const auto& style : {track, fill}) {
    if (!style) continue;
    style->set_content_margin(engine::Side::TOP, SLIDER_MARGIN);
    style->set_content_margin(engine::Side::BOTTOM, SLIDER_MARGIN);
  }
  slider->set_track_style(track);
  slider->set_fill_style(fill);
  slider->set_fill_highlight_style(fill);
  slider->set_handle(engine::Texture::create(slider_handle_image(UI::ICON_NORMAL)));
  slider->set_handle_highlight(engine::Texture::create(slider_handle_image(HANDLE_HIGHLIGHT)));
  slider->set_handle_dragging(engine::Texture::create(slider_handle_image(HANDLE_DRAGGING)));
  slider->set_range(0.0, MAX_VOLUME, VOLUME_STEP);
  // The stored volume is put in without a signal and before value_changed is connected, so
  // building the page neither saves nor traces a change.
  slider->set_value_no_signal(GameSettings::instance()->volume());
  slider->set_custom_minimum_size(SLIDER_MIN_SIZE);
  slider->set_v_size_flag(engine::SizeFlag::SHRINK_CENTER);
  UI::add_click_sound(slider.get());
  _slider = row->add(std::move(slider));
  _slider->value_changed.connect(this, [this](double v) { _on_volume_changed(v); });
  // A local copy of the pointer lets the two focus callbacks capture just the icon they recolour.
  engine::TextureRect* music = _music_icon;
  _slider->focus_entered.connect(this, [music] { music->set_texture(UI::round_icon("Music", MUSIC_ICON_SIZE, UI::ICON_HOVER)); });
  _slider->focus_exited.connect(this, [music] { music->set_texture(UI::round_icon("Music", MUSIC_ICON_SIZE, UI::ICON_NORMAL)); });
  return row;
}

void MenuController::_on_volume_changed(double value) {
  GameSettings::instance()->set_volume(value);
  if (AudioManager* audio = AudioManager::instance()) audio->change_music_volume(value);
  engine::Trace::event("menu_volume", {{"volume", value}});
}

// Draws a rounded rectangle pixel by pixel from its distance to the outline: a black border, the
// given colour inside and a darker lip along the bottom. Pixels outside keep the transparent
// colour the image starts with.
engine::Image MenuController::slider_handle_image(Color c) {
  engine::Image img(HANDLE_WIDTH, HANDLE_HEIGHT, Color(0, 0, 0, 0));
  const double half_w = HANDLE_WIDTH / 2.0, half_h = HANDLE_HEIGHT / 2.0;
  // Three quarters of the colour's brightness with the alpha unchanged: 0.8 becomes 0.6.
  const Color lip{c.r * 0.75, c.g * 0.75, c.b * 0.75, c.a};
  const int lip_from = HANDLE_HEIGHT - static_cast<int>(HANDLE_BORDER) - HANDLE_LIP;  // rows below it
  for (int y = 0; y < HANDLE_HEIGHT; ++y) {
    for (int x = 0; x < HANDLE_WIDTH; ++x) {
      // Adding 0.5 measures from the pixel's centre. dx and dy tell how far it lies beyond the
      // inner rectangle, which is smaller by the radius on each side, and are 0 within it; both
      // are above 0 only in the corners, which makes those round.
      double dx = std::max(0.0, std::abs(x + 0.5 - half_w) - (half_w - HANDLE_RADIUS));
      double dy = std::max(0.0, std::abs(y + 0.5 - half_h) - (half_h - HANDLE_RADIUS));
      // Negative inside the shape, 0 on its outline and positive outside.
      double d = std::sqrt(dx * dx + dy * dy) - HANDLE_RADIUS;
      if (d > 0.5) continue;
      Color fill = d > -HANDLE_BORDER ? Color(0, 0, 0) : (y > lip_from ? lip : c);
      // Smooths the edge over one pixel: the alpha is 0 at d = 0.5, one half on the outline and 1
      // from d = -0.5 inwards.
      img.set_pixel(x, y, fill.with_alpha(std::clamp(0.5 - d, 0.0, 1.0)));
    }
  }
  return img;
}

std::unique_ptr<Button> MenuController::_licenses_link() {
  auto link = std::make_unique<Button>("Menu_Licenses");
  Button* b = link.get();
  b->set_flat(true);
  b->set_focus_mode(engine::FocusMode::NONE);  // reached by pointer or touch only
  UI::_no_boxes(b);
  auto label = UI::menu_label("Menu_Licenses", LINK_FONT_SIZE);
  label->set_horizontal_alignment(engine::HAlign::RIGHT);
  label->set_vertical_alignment(engine::VAlign::BOTTOM);
  UI::full_rect(b->add(std::move(label)));
  b->set_anchors_preset(engine::LayoutPreset::BOTTOM_RIGHT);
  // The offsets count from the bottom right corner, so the link is LINK_SIZE large and keeps
  // LINK_RIGHT and LINK_BOTTOM px of distance to the edges.
  b->set_offset(engine::Side::LEFT, -LINK_RIGHT - LINK_SIZE.x);
  b->set_offset(engine::Side::RIGHT, -LINK_RIGHT);
  b->set_offset(engine::Side::TOP, -LINK_BOTTOM - LINK_SIZE.y);
  b->set_offset(engine::Side::BOTTOM, -LINK_BOTTOM);
  b->set_custom_minimum_size(LINK_SIZE);
  UI::animate_states(b, LINK_PULSE);
  // Pressed, it shrinks towards the corner of the screen.
  b->set_pivot_offset(b->size());
  // The pivot is given in pixels and has to move along with the corner when the size changes.
  b->resized.connect(b, [b] { b->set_pivot_offset(b->size()); });
  b->pressed.connect(this, [this] { _open_licenses(); });
  _link = b;
  return link;
}

void MenuController::_open_licenses() {
  // At most one open view at a time; a further press changes nothing.
  if (license_view()) return;
  LicenseView* view = LicenseView::open(this);
  engine::Trace::event("licenses", {{"open", true}});
  view->closed.connect(this, [this] {
    engine::Trace::event("licenses", {{"open", false}});
    // The link itself takes no focus, so closing the view hands it to the Back button, from which
    // keys can go on.
    UI::focus_silently(_options_back);
  });
}

// Looks through the screen layers among the children instead of keeping a pointer, so there is
// none to go stale. A view that is closed but still in the tree does not count, and the licences
// can be opened again at once.
LicenseView* MenuController::license_view() const {
  for (const auto& child : children())
    if (auto* layer = dynamic_cast<engine::ScreenLayer*>(child.get()))
      if (auto* view = layer->get_node_as<LicenseView>("LicenseView"); view && !view->is_closed()) return view;
  return nullptr;
}

Button* MenuController::language_button(const std::string& code) const {
  auto it = _language_buttons.find(code);
  return it == _language_buttons.end() ? nullptr : it->second;
}

// --- cancel, playing and quitting --------------------------------------------------------------

void MenuController::_unhandled_input(engine::InputEvent& ev) {
  // Repeats of a held key are dropped, or one long press would run from the levels through the
  // players to the main page and on to quitting.
  if (ev.echo) return;
  bool pressed = false;
  // Only the press counts; the release matches the action too, but with `pressed` false.
  if (!engine::Input::get().map().event_matches(ev, "cancel", nullptr, &pressed) || !pressed) return;
  ev.accept();
  switch (_shown) {
    case MenuState::OPTIONS_MENU:
    case MenuState::PLAYER_MENU: _show(MenuState::MAIN_MENU); break;
    case MenuState::LEVEL_MENU: _show(MenuState::PLAYER_MENU); break;
    case MenuState::MAIN_MENU:
#ifndef __EMSCRIPTEN__
      quit_game();  // in a page the main page's cancel does nothing: the page decides
#endif
      break;
  }
}

void MenuController::play_game() {
  // Without a loader the menu simply stays.
  if (SceneLoader* loader = SceneLoader::instance()) loader->load_scene(GameScene::GAME);
}

void MenuController::quit_game() {
#ifdef __EMSCRIPTEN__
  // A program in a web page cannot end the page, so a script decides where the player goes.
  emscripten_run_script(web_quit_expression(HOME_URL).c_str());
#else
  if (AudioManager* audio = AudioManager::instance()) audio->stop_music();
  engine::Trace::event("menu_quit");
  if (tree()) tree()->quit(0);
#endif
}

// Makes a quoted JavaScript string that can also stand inside an HTML script element. Each
// `continue` in the switch goes on with the loop's next byte, so only bytes without a short escape
// reach the tests below.
std::string MenuController::js_string_literal(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    // As a signed char, the bytes of non-ASCII characters would be negative and count as control
    // characters below 0x20.
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    switch (ch) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      default: break;
    }
    if (ch < 0x20 || ch == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else if (ch == '<' && i + 1 < text.size() && text[i + 1] == '/') {
      out += "<\\/";  // never "</script>"
      // The slash is already written, so the loop must not add it again.
      ++i;
    } else if (ch == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      // U+2028 and U+2029 end a line in older JavaScript, even inside a string.
      out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      // The character is three bytes long in UTF-8 (E2 80 A8 or E2 80 A9); the loop's own step
      // passes the first, this the other two.
      i += 2;
    } else {
      // Other bytes, among them the parts of longer UTF-8 characters, are copied as they are.
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

// Calls the page's own quit function if the window has one, and otherwise goes to the home
// address. The address passes through js_string_literal, so quotes or backslashes in it cannot end
// the string early; "/" gives window.location.href="/".
std::string MenuController::web_quit_expression(const std::string& home_url) {
  return "(function(){if(\"wimmelPottzQuit\" in window){window.wimmelPottzQuit();}"
         "else{window.location.href=" +
         js_string_literal(home_url) + ";}})()";
}

}  // namespace game
