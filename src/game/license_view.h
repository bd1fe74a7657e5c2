// LicenseView: the full-screen overlay with the licences. The left column shows the licence of
// SDL, the platform the game runs on, then the rights holders and licences of the libraries and
// assets the game incorporates and their full texts (collected from the installed packages when
// the game is built); the right column shows the game's own licence. Back or cancel closes it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace engine {
class Button;
class Font;
class Label;
class ScreenLayer;
class ScrollContainer;
}  // namespace engine

namespace game {

/// The platform's licence, the component credits and the licence texts of one build.
struct LicenseData {
  /// A part of a component: its rights holders and the name of its licence.
  struct Part {
    std::vector<std::string> copyright;
    std::string license;
  };
  /// A library or asset by other authors, made of parts.
  struct Component {
    std::string name;
    std::vector<Part> parts;
  };
  std::string platform_name = "SDL";
  std::string platform_url = "https://www.libsdl.org/";
  std::string platform_license;
  std::vector<Component> components;
  /// Licence name to full text, in the order they are shown.
  std::vector<std::pair<std::string, std::string>> licenses;

  /// Reads the data file the build wrote; a missing or broken file gives the platform's name and
  /// address with a note in place of its licence.
  static LicenseData load(const std::string& path);
  /// Where the build put the data file (beside the imported rasters).
  static std::string default_path();
};

/// The licence overlay.
class LicenseView : public engine::Control {
 public:
  /// The screen layer of the view: above the menu's pages, below the scene-change fade.
  static constexpr int LAYER = 50;
  /// The game's licence file at the root of the game's resources.
  static constexpr const char* GAME_LICENSE = "LICENSE";
  /// The name of the build's licence data file.
  static constexpr const char* DATA_FILE = "licenses.json";
  /// The families of the plain font, the first installed one is taken.
  static const std::vector<std::string>& plain_font_families();

  /// Adds a screen layer at LAYER to `parent`, puts a new view in it and returns the view.
  static LicenseView* open(engine::Node* parent);
  /// A view outside any layer of its own (the caller adds it); `close` then removes the view.
  static std::unique_ptr<LicenseView> create();

  /// Emits closed, then removes the layer with the view (or the view alone).
  void close();
  /// Emitted when the view closes.
  engine::Signal<> closed;

  /// The left column's text: the sentence, the platform's licence, the components and the
  /// licence texts.
  static std::string platform_license_text(const LicenseData& data);
  /// The game's licence file, or two lines naming the holder and the missing file.
  static std::string game_license_text(const std::string& path);
  /// The right column's heading for a version string.
  static std::string game_heading(const std::string& version);
  /// A text as the columns show it: lines that the source broke only to keep them short are
  /// joined, so the column wraps them at its own width. Blank lines, list items, lines indented
  /// by four or more spaces (the credits) and separator lines stay as they are.
  static std::string reflow(const std::string& text);

  /// The Back button, the two scroll areas and their bodies.
  engine::Button* back_button() const { return _back; }
  engine::ScrollContainer* left_scroll() const { return _scroll[0]; }
  engine::ScrollContainer* right_scroll() const { return _scroll[1]; }
  engine::Label* left_body() const { return _body[0]; }
  engine::Label* right_body() const { return _body[1]; }
  /// Whether close has run.
  bool is_closed() const { return _closed; }

  void _ready() override;
  void _process(double dt) override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  LicenseView();
  void _build();
  std::unique_ptr<engine::Control> _column(int index, const std::string& heading, const std::string& body);
  static std::shared_ptr<engine::Font> _plain_font();

  engine::Handle<engine::ScreenLayer> _layer;
  engine::Button* _back = nullptr;
  engine::ScrollContainer* _scroll[2] = {nullptr, nullptr};
  engine::Label* _body[2] = {nullptr, nullptr};
  bool _built = false;
  bool _closed = false;
};

}  // namespace game
