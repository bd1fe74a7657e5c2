// LicenseView: reading the build's licence data, composing the two columns' texts, building the
// overlay, and closing it by Back or cancel.
#include "game/license_view.h"

#include <fstream>
#include <regex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/render/resource_paths.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "game/menu_controller.h"
#include "game/project_settings.h"
#include "game/ui.h"

namespace game {

using engine::Color;
using engine::Side;

namespace {
constexpr Color SHADE{0.0, 0.0, 0.0, 0.88};
constexpr double MARGIN_SIDES = 80.0, MARGIN_TOP = 50.0, MARGIN_BOTTOM = 30.0;
constexpr double STACK_GAP = 24.0;
constexpr double COLUMN_GAP = 60.0;
constexpr double COLUMN_ITEM_GAP = 16.0;
constexpr int HEADING_SIZE = 40;
constexpr Color HEADING_COLOR{1.0, 0.85, 0.3};
constexpr int BODY_SIZE = 24;
constexpr Color BODY_COLOR{0.95, 0.95, 0.95};
constexpr const char* GAME_RIGHTS_LINE = "Copyright (c) 2026 The Wimmelpottz developers";
constexpr const char* COMPONENTS_HEADING = "Components by other authors that the game incorporates besides";

// Anything but an array gives an empty list, and items that aren't strings are skipped, so odd
// data shortens the credits instead of throwing.
std::vector<std::string> strings(const nlohmann::json& j) {
  std::vector<std::string> out;
  if (j.is_array())
    for (const auto& s : j)
      if (s.is_string()) out.push_back(s.get<std::string>());
  return out;
}

// A missing key, a value that isn't a string and a j that isn't an object all give an empty
// string. The caller's ordered_json is converted to a temporary copy for this parameter, so the
// result is returned by value.
std::string text_of(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void read_components(const nlohmann::json& list, LicenseData& data) {
  if (!list.is_array()) return;
  for (const auto& c : list) {
    if (!c.is_object()) continue;
    LicenseData::Component comp{text_of(c, "name"), {}};
    // The object test on each part has to come before value(), which throws on other JSON types. A
    // component without parts is still listed by its name.
    if (auto parts = c.find("parts"); parts != c.end() && parts->is_array())
      for (const auto& p : *parts)
        if (p.is_object()) comp.parts.push_back({strings(p.value("copyright", nlohmann::json::array())), text_of(p, "license")});
    data.components.push_back(std::move(comp));
  }
}
}  // namespace

LicenseData LicenseData::load(const std::string& path) {
  LicenseData data;
  std::ifstream in(path);
  // With exceptions turned off, a syntax error or an unopened stream gives a discarded value,
  // which the next test catches.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(in, nullptr, false);
  if (!in.is_open() || j.is_discarded() || !j.is_object()) {
    data.platform_license = "(" + path + " missing)";
    return data;
  }
  if (auto p = j.find("platform"); p != j.end() && p->is_object()) {
    // An empty or missing name or url keeps the default from LicenseData, while the license text
    // is taken over even when empty.
    if (std::string s = text_of(*p, "name"); !s.empty()) data.platform_name = s;
    if (std::string s = text_of(*p, "url"); !s.empty()) data.platform_url = s;
    data.platform_license = text_of(*p, "license");
  }
  // read_components checks the type itself. The conversion to plain json sorts object keys but
  // leaves the array's order, so the credits appear in file order.
  if (auto c = j.find("components"); c != j.end()) read_components(*c, data);
  if (auto l = j.find("licenses"); l != j.end() && l->is_array())
    for (const auto& e : *l)
      if (e.is_object()) data.licenses.emplace_back(text_of(e, "name"), text_of(e, "text"));
  return data;
}

std::string LicenseData::default_path() {
  return engine::ResourcePaths::import_dir() + "/" + LicenseView::DATA_FILE;
}

const std::vector<std::string>& LicenseView::plain_font_families() {
  static const std::vector<std::string> families{"Segoe UI", "Roboto", "Noto Sans", "Arial", "Helvetica",
                                                 "sans-serif"};
  return families;
}

// The layout has to survive reflow, which _column applies later. The credit lines start with four
// spaces and the license titles with dashes, so neither is joined to the line above, and the blank
// line after each component keeps the next name apart.
std::string LicenseView::platform_license_text(const LicenseData& data) {
  std::string out = "This game uses the " + data.platform_name + " (" + data.platform_url +
                    "), available under the following license:\n\n";
  out += data.platform_license;
  out += "\n\n\n";
  out += std::string(COMPONENTS_HEADING) + " " + data.platform_name + "\n\n";
  for (const LicenseData::Component& c : data.components) {
    out += c.name + "\n";
    for (const LicenseData::Part& p : c.parts) {
      for (const std::string& holder : p.copyright) out += "    \u00a9 " + holder + "\n";
      out += "    License: " + p.license + "\n";
    }
    out += "\n";
  }
  for (const auto& [name, text] : data.licenses) out += "\n----- " + name + " -----\n\n" + text + "\n";
  return out;
}

std::string LicenseView::game_license_text(const std::string& path) {
  // Binary mode keeps carriage returns, which is why blank counts "\r" as white space.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string(GAME_RIGHTS_LINE) + "\n(" + path + " missing)";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {
// Whether a line stands on its own rather than continuing the one above.
bool starts_own_line(const std::string& line) {
  // Built once, as compiling a regex is costly. The marker must be followed by white space: "2.
  // Terms" and "(a) if" match, while "2.0 or later" counts as a continuation.
  static const std::regex list_item(R"(^\s*(\d+[.)]|[a-z][.)]|\([0-9a-zA-Z]+\)|[-*o\x95]|\xe2\x80\xa2)\s)");
  return line.rfind("    ", 0) == 0 || line.rfind("---", 0) == 0 || line.rfind("===", 0) == 0 ||
         std::regex_search(line, list_item);
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }
}  // namespace

// Joins a line to the one before if that one is joinable and this one neither is blank nor starts
// on its own. "a\nb\n\n1. c\n" becomes "a b\n\n1. c\n": b joins a, the blank line stays, and the
// list item opens a new line.
std::string LicenseView::reflow(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string out;
  bool joinable = false;  // whether the last line written may take the next one
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (joinable && !blank(line) && !starts_own_line(line)) {
      // The line isn't blank here, so the search finds a character and substr gets a valid
      // position.
      out += " " + line.substr(line.find_first_not_of(" \t"));
      continue;
    }
    if (i > 0) out += "\n";
    out += line;
    // A list item may take the next line although it can't be joined itself: "- one" followed by
    // "two" becomes "- one two". Indented lines and separators take nothing.
    joinable = !blank(line) && line.rfind("    ", 0) != 0 && line.rfind("---", 0) != 0 && line.rfind("===", 0) != 0;
  }
  // getline doesn't report a final line break, so it is put back here.
  if (!text.empty() && text.back() == '\n') out += "\n";
  return out;
}

std::string LicenseView::game_heading(const std::string& version) { return "Wimmel Pottz! " + version; }

LicenseView::LicenseView() : Control("LicenseView") {}

std::unique_ptr<LicenseView> LicenseView::create() { return std::unique_ptr<LicenseView>(new LicenseView()); }

LicenseView* LicenseView::open(engine::Node* parent) {
  auto layer = std::make_unique<engine::ScreenLayer>(LAYER, "LicenseLayer");
  LicenseView* view = layer->add(create());
  // The handle must be set before the layer is moved into parent, because layer is empty
  // afterwards. It tells close to remove the whole layer rather than just the view.
  view->_layer = layer.get();
  parent->add_child(std::move(layer));
  return view;
}

void LicenseView::close() {
  if (_closed) return;
  // Set before the signal, so a listener that calls close again returns at once. The signal goes
  // out before the removal, while listeners can still use the view.
  _closed = true;
  closed.emit();
  // Gone from sight and input now; freed at the end of the frame, outside this call.
  if (engine::ScreenLayer* layer = _layer.get()) {
    layer->set_visible(false);
    layer->queue_free();
  } else {
    hide();
    queue_free();
  }
}

std::shared_ptr<engine::Font> LicenseView::_plain_font() {
  return engine::Font::system(plain_font_families(), engine::ResourcePaths::resolve(INTERFACE_FONT));
}

// The content is built on the first entry only; a second _build would add another set of children.
// Focus comes last because _back is null until _build has run.
void LicenseView::_ready() {
  if (_built) return;
  _built = true;
  _build();
  UI::focus_silently(_back);
}

// Fitting on each frame lets the overlay follow a change of the screen's size while it is open.
void LicenseView::_process(double) { MenuController::fit_to_screen(this); }

void LicenseView::_build() {
  MenuController::fit_to_screen(this);
  set_mouse_filter(engine::MouseFilter::STOP);  // nothing beneath can be clicked or touched
  auto shade = std::make_unique<engine::Panel>("Shade");
  shade->set_style(std::make_shared<engine::StyleBoxFlat>(SHADE));
  shade->set_mouse_filter(engine::MouseFilter::IGNORE);
  UI::full_rect(add(std::move(shade)));

  auto stack = std::make_unique<engine::VBoxContainer>("Stack");
  stack->set_separation(STACK_GAP);
  stack->set_mouse_filter(engine::MouseFilter::IGNORE);
  engine::VBoxContainer* s = add(std::move(stack));
  s->set_anchors_preset(engine::LayoutPreset::FULL_RECT);
  s->set_offset(Side::LEFT, MARGIN_SIDES);
  s->set_offset(Side::TOP, MARGIN_TOP);
  // The right and bottom offsets count from the far edges, hence the minus: in a view 1920 wide
  // the stack reaches from 80 to 1840.
  s->set_offset(Side::RIGHT, -MARGIN_SIDES);
  s->set_offset(Side::BOTTOM, -MARGIN_BOTTOM);

  auto row = std::make_unique<engine::HBoxContainer>("Columns");
  row->set_separation(COLUMN_GAP);
  row->set_v_expand(true);
  row->set_mouse_filter(engine::MouseFilter::IGNORE);
  // The license files are read here, during _build, so an open view keeps the texts it started
  // with.
  LicenseData data = LicenseData::load(LicenseData::default_path());
  row->add_child(_column(0, data.platform_name, platform_license_text(data)));
  row->add_child(_column(1, game_heading(GAME_VERSION),
                         game_license_text(engine::ResourcePaths::resolve(GAME_LICENSE))));
  s->add_child(std::move(row));

  auto back = UI::menu_button("Back", "Menu_Back");
  back->set_h_size_flag(engine::SizeFlag::SHRINK_CENTER);
  _back = s->add(std::move(back));
  _back->pressed.connect(this, [this] { close(); });

  // Needs both _column calls and _back done, since they fill these pointers. Left and right move
  // between the texts, down leads from either one to Back, and up from Back goes to the left text.
  _scroll[0]->set_focus_neighbor(Side::RIGHT, _scroll[1]);
  _scroll[1]->set_focus_neighbor(Side::LEFT, _scroll[0]);
  for (engine::ScrollContainer* area : _scroll) area->set_focus_neighbor(Side::BOTTOM, _back);
  _back->set_focus_neighbor(Side::TOP, _scroll[0]);
}

// Builds one column and records its label and scroll area under index, which must be 0 or 1. The
// returned column owns them; _body and _scroll only point to them.
std::unique_ptr<engine::Control> LicenseView::_column(int index, const std::string& heading,
                                                     const std::string& body) {
  auto column = std::make_unique<engine::VBoxContainer>(index == 0 ? "PlatformColumn" : "GameColumn");
  column->set_separation(COLUMN_ITEM_GAP);
  column->set_h_expand(true);
  column->set_mouse_filter(engine::MouseFilter::IGNORE);

  auto title = std::make_unique<engine::Label>("Heading");
  title->set_font(_plain_font());
  title->set_font_size(HEADING_SIZE);
  title->set_font_color(HEADING_COLOR);
  title->set_text(heading);
  title->set_mouse_filter(engine::MouseFilter::IGNORE);
  column->add_child(std::move(title));

  auto area = std::make_unique<engine::ScrollContainer>("Scroll");
  area->set_v_expand(true);
  auto text = std::make_unique<engine::Label>("Body");
  text->set_font(_plain_font());
  text->set_font_size(BODY_SIZE);
  text->set_font_color(BODY_COLOR);
  // Needed because reflow turns a paragraph into a single long line.
  text->set_autowrap(true);
  text->set_text(reflow(body));
  text->set_mouse_filter(engine::MouseFilter::IGNORE);
  _body[index] = area->add(std::move(text));
  _scroll[index] = column->add(std::move(area));
  return column;
}

void LicenseView::_unhandled_input(engine::InputEvent& ev) {
  // A closed view lives on until the end of the frame and may still get events. Echoes are dropped
  // so that a key held down since before the view opened doesn't close it.
  if (_closed || ev.echo) return;
  bool pressed = false;
  // A match alone isn't enough: the pressed flag must be set too, so letting go of cancel doesn't
  // close the view.
  if (!engine::Input::get().map().event_matches(ev, "cancel", nullptr, &pressed) || !pressed) return;
  ev.accept();
  close();
}

}  // namespace game
