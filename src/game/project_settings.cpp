// The project's input configuration and shell settings.
#include "game/project_settings.h"

#include <array>

#include "engine/input/input.h"
#include "game/game_settings.h"

namespace game {

namespace {
using engine::Binding;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

// Supplies the engine's start-up configuration and the default inputs. app_config fills in a
// structure and returns it by value, while add_default_bindings changes the engine's shared input
// map in place. The bindings come from a flat table of action and input pairs, in which an action
// repeats once per input and one input may serve several actions: the pad's A button both accepts
// in menus and fires.
struct DefaultBinding {
  const char* action;
  Binding binding;
};

// The game's own bindings; GameSettings adds W/A/S/D and the Enter and Space keys at start.
const std::array<DefaultBinding, 26> DEFAULT_BINDINGS{{
    {"ui_up", Binding::physical(Key::UP)},
    {"ui_up", Binding::pad(GamepadButton::DPAD_UP)},
    {"ui_up", Binding::pad_axis(GamepadAxis::LEFT_Y, -1)},
    {"ui_down", Binding::physical(Key::DOWN)},
    {"ui_down", Binding::pad(GamepadButton::DPAD_DOWN)},
    {"ui_down", Binding::pad_axis(GamepadAxis::LEFT_Y, 1)},
    {"ui_left", Binding::physical(Key::LEFT)},
    {"ui_left", Binding::pad(GamepadButton::DPAD_LEFT)},
    {"ui_left", Binding::pad_axis(GamepadAxis::LEFT_X, -1)},
    {"ui_right", Binding::physical(Key::RIGHT)},
    {"ui_right", Binding::pad(GamepadButton::DPAD_RIGHT)},
    {"ui_right", Binding::pad_axis(GamepadAxis::LEFT_X, 1)},
    {"ui_accept", Binding::pad(GamepadButton::A)},
    {"ui_focus_next", Binding::physical(Key::TAB)},
    {"fire", Binding::pad(GamepadButton::A)},
    {"fire", Binding::pad_axis(GamepadAxis::TRIGGER_RIGHT, 1)},
    {"cancel", Binding::physical(Key::ESCAPE)},
    {"cancel", Binding::physical(Key::BACKSPACE)},
    {"cancel", Binding::pad(GamepadButton::B)},
    {"cancel", Binding::pad(GamepadButton::START)},
    {"aim_left", Binding::physical(Key::LEFT)},
    {"aim_left", Binding::pad(GamepadButton::DPAD_LEFT)},
    {"aim_left", Binding::pad_axis(GamepadAxis::LEFT_X, -1)},
    {"aim_right", Binding::physical(Key::RIGHT)},
    {"aim_right", Binding::pad(GamepadButton::DPAD_RIGHT)},
    {"aim_right", Binding::pad_axis(GamepadAxis::LEFT_X, 1)},
}};
}  // namespace

engine::AppConfig app_config() {
  engine::AppConfig c;
  c.title = GAME_TITLE;
  c.binary_name = "wimmelpottz";
  c.version = GAME_VERSION;
  c.window_width = WINDOW_WIDTH;
  c.window_height = WINDOW_HEIGHT;
  c.physics_hz = PHYSICS_HZ;
  // PlayerControls multiplies the charge once per frame, so this cap also bears on how fast a
  // throw charges: at 60 frames per second, full power takes about nine seconds.
  c.max_fps = 60.0;
  // The top of the intro's sky, which is what its first frame shows there.
  c.starting_color = engine::Color(63.0 / 255.0, 157.0 / 255.0, 226.0 / 255.0, 1.0);
  // Pads that SDL does not know: a mappings file beside the game's data, or in the player's
  // folder beside the settings.
  c.pad_mapping_files = {PAD_MAPPINGS_FILE, GameSettings::default_data_dir() + PAD_MAPPINGS_FILE};
  // The adjacent literals join into one string, so each line needs its own line break. The names
  // are plain text here: renaming an option means changing the code that looks for it too, such as
  // the exact match for --autoplay in PlayerControls.
  c.game_options_help =
      "  --lang=de|en               language for this run (not saved until an option changes)\n"
      "  --players=Cat,Dog,...      the animals of the next match, in spawn order\n"
      "  --menu-state=N             menu page to open (0 main, 1 players, 2 levels, 3 options)\n"
      "  --autoplay                 matches play themselves\n"
      "  --matches=N                with --autoplay: quit after N matches\n"
      "  --debug-shapes             outlines the buildings' collision shapes and spawn points\n"
      "  --scene=intro|menu|game    opens this scene first (for testing)\n";
  return c;
}

void add_default_bindings() {
  auto& map = engine::Input::get().map();
  // Declares every action before the loop below binds inputs to it. A new action needs its name
  // here as well as in the table, spelled the same.
  for (const char* action : {"ui_up", "ui_down", "ui_left", "ui_right", "ui_accept",
                             "ui_focus_next", "fire", "cancel", "aim_left", "aim_right"})
    map.add_action(action, 0.5);
  // The table's length of 26 is written out by hand. A 27th row does not compile until the number
  // is raised, and a number larger than the rows leaves entries whose action is null, which this
  // loop would pass on.
  for (const auto& d : DEFAULT_BINDINGS) map.add_binding(d.action, d.binding);
}

}  // namespace game
