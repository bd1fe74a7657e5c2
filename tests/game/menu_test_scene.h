// The menu scene in a test: the five services over a fresh tree (settings in a temporary file,
// the game's own data and catalogue, silent sound), the widget stage, a trace file to read the
// sounds back from, and helpers that press keys and buttons as a player would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/catalogue.h"
#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/options.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/gui.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/game_settings.h"
#include "game/localization.h"
#include "game/menu_controller.h"
#include "game/project_settings.h"
#include "game/scene_loader.h"

namespace menu_test {

namespace fs = std::filesystem;

/// A menu scene with its services; `start` makes the controller.
class MenuScene : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string stem = "wimmel_menu_" + std::to_string(::getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    cfg = (fs::temp_directory_path() / (stem + ".cfg")).string();
    trace = (fs::temp_directory_path() / (stem + ".jsonl")).string();
    fs::remove(cfg);
    engine::Gui::get().reset();
    engine::Gui::install(tree);
    engine::PhysicsWorld::install(tree, {0.0, game::WORLD_GRAVITY});  // the sun's and moon's hit areas
    game::add_default_bindings();
  }
  void TearDown() override {
    engine::Trace::close();
    engine::set_program_args({});
    engine::Gui::get().reset();
    fs::remove(cfg);
    fs::remove(trace);
  }

  /// The services (settings from `args`, German unless the file says otherwise), then the menu.
  game::MenuController* start(std::vector<std::string> args = {}, const std::string& file_text = "") {
    if (!file_text.empty()) std::ofstream(cfg) << file_text;
    engine::set_program_args(args);
    engine::Node* root = tree.root();
    settings = root->add(std::make_unique<game::GameSettings>(cfg, args, "de", nullptr));
    assets = root->add(std::make_unique<game::Assets>());
    game::AudioManager::Setup setup;
    setup.audio = game::AudioManager::audio_group(assets->data());
    setup.music_volume = settings->volume();
    setup.headless = true;
    audio = root->add(std::make_unique<game::AudioManager>(std::move(setup)));
    engine::Catalogue catalogue;
    catalogue.load_folder(game::Localization::CATALOGUE_DIR);
    localization = root->add(std::make_unique<game::Localization>(std::move(catalogue), settings->language()));
    loader = root->add(std::make_unique<game::SceneLoader>());
    engine::Trace::open(trace);
    menu = root->add(std::make_unique<game::MenuController>());
    return menu;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) tree.process_frame(1.0 / 60.0);
  }

  /// Presses and releases a key, as a player would.
  void key(engine::Key k) {
    for (bool down : {true, false}) {
      engine::InputEvent ev;
      ev.type = engine::InputEventType::KEY;
      ev.key = k;
      ev.pressed = down;
      engine::Input::get().feed(ev);
      tree.dispatch_input(ev);
    }
  }
  void cancel() { key(engine::Key::BACKSPACE); }
  void accept() { key(engine::Key::ENTER); }

  /// Clicks the middle of a widget with the left mouse button.
  void click(const engine::Control* c) { click_at(c->global_rect().center()); }
  void click_at(engine::Vec2 at) {
    engine::InputEvent move;
    move.type = engine::InputEventType::MOUSE_MOTION;
    move.position = at;
    tree.dispatch_input(move);
    for (bool down : {true, false}) {
      engine::InputEvent ev;
      ev.type = engine::InputEventType::MOUSE_BUTTON;
      ev.button = engine::MouseButton::LEFT;
      ev.position = at;
      ev.pressed = down;
      tree.dispatch_input(ev);
    }
  }

  /// The names of the sounds started since the scene began (from the trace).
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("event", "") == "sound") out.push_back(j.value("name", ""));
    }
    return out;
  }
  /// How often a sound was started.
  int count(const std::string& sound) {
    int n = 0;
    for (const std::string& s : sounds()) n += s == sound;
    return n;
  }

  engine::Control* focus() const { return engine::Gui::get().focus_owner(); }
  std::string focus_name() const { return focus() ? focus()->name() : std::string("(none)"); }
  /// Where focus moves from a widget towards a side.
  static std::string neighbor(engine::Control* from, engine::Side side) {
    engine::Control* c = engine::FocusNavigation::neighbor(from, side);
    return c ? c->name() : std::string("(none)");
  }

  engine::SceneTree tree;
  std::string cfg, trace;
  game::GameSettings* settings = nullptr;
  game::Assets* assets = nullptr;
  game::AudioManager* audio = nullptr;
  game::Localization* localization = nullptr;
  game::SceneLoader* loader = nullptr;
  game::MenuController* menu = nullptr;
};

}  // namespace menu_test
