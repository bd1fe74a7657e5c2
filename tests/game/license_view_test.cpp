// LicenseView: the texts of both columns (the components' holders and licences, the fallbacks),
// the data the build collected, and the view itself: its layer, focus and navigation, cancel,
// pointer input stopped, and long bodies that wrap inside their columns.
#include "game/license_view.h"

#include <filesystem>
#include <fstream>

#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "menu_test_scene.h"

using namespace game;
using engine::Side;
using menu_test::MenuScene;

// Checks the licence screen from its text functions up to the live view. Fixed or loaded
// LicenseData goes through the static functions that compose the headings, the licence texts and
// the joined lines, and is compared with exact strings or prefixes. The screen tests start the
// menu, open the view above the options page and drive it with keys, clicks and cancel. Tests that
// read the licence files depend on the working directory, and the collected data has to exist at
// the default path.
TEST(LicenseText, PlatformColumnSentenceComponentsAndTexts) {
  LicenseData data;
  data.platform_name = "SDL";
  data.platform_url = "https://www.libsdl.org/";
  data.platform_license = "zlib text";
  // A component can have several parts, each with its own holders and licence. The two parts of
  // stb therefore print as two groups under one name, with the licence line closing each group.
  data.components = {{"Box2D", {{{"2006-2020, Erin Catto", "2009-2010, Mikko Mononen"}, "Expat"}}},
                     {"stb", {{{"Sean Barrett"}, "public-domain or Expat"}, {{"Jeff Roberts"}, "public-domain"}}}};
  // The full texts follow the component list in this order, under their own names. A combined
  // licence such as "public-domain or Expat" gets no section of its own.
  data.licenses = {{"Expat", "Permission is hereby granted"}, {"public-domain", "Free"}};
  const std::string expected =
      "This game uses the SDL (https://www.libsdl.org/), available under the following license:\n\n"
      "zlib text\n\n\n"
      "Components by other authors that the game incorporates besides SDL\n\n"
      "Box2D\n"
      "    \u00a9 2006-2020, Erin Catto\n"
      "    \u00a9 2009-2010, Mikko Mononen\n"
      "    License: Expat\n"
      "\n"
      "stb\n"
      "    \u00a9 Sean Barrett\n"
      "    License: public-domain or Expat\n"
      "    \u00a9 Jeff Roberts\n"
      "    License: public-domain\n"
      "\n"
      "\n----- Expat -----\n\nPermission is hereby granted\n"
      "\n----- public-domain -----\n\nFree\n";
  EXPECT_EQ(LicenseView::platform_license_text(data), expected);
}

TEST(LicenseText, GameColumnAndItsFallbacks) {
  EXPECT_EQ(LicenseView::game_heading("0.1.0"), "Wimmel Pottz! 0.1.0");
  // Without a version the heading keeps its trailing space.
  EXPECT_EQ(LicenseView::game_heading(""), "Wimmel Pottz! ");
  const std::string licence = LicenseView::game_license_text("LICENSE");
  // rfind with position 0 can match at the start alone, so this is a test for a prefix.
  EXPECT_EQ(licence.rfind("MIT License", 0), 0u);
  EXPECT_EQ(LicenseView::game_license_text("no/such/LICENSE"),
            "Copyright (c) 2026 The Wimmelpottz developers\n(no/such/LICENSE missing)");
  // Loading a missing file does not fail: the platform name is still filled in and the components
  // stay empty. The text function receives nothing but this data, so the note with the path has to
  // travel inside it.
  LicenseData missing = LicenseData::load("no/such/licenses.json");
  EXPECT_EQ(missing.platform_name, "SDL");
  EXPECT_TRUE(missing.components.empty());
  EXPECT_NE(LicenseView::platform_license_text(missing).find("(no/such/licenses.json missing)"), std::string::npos);
}

// A single line break inside a paragraph becomes a space, while blank lines and a final line break
// stay. Numbered and dashed items begin a new line and take in their indented continuation, losing
// its indent. The component list must come through unchanged, because its indented holder and
// licence lines would otherwise run together.
TEST(LicenseText, ShortLinesOfAParagraphAreJoinedForTheColumn) {
  struct Case {
    const char* in;
    const char* out;
  };
  const std::vector<Case> cases{
      {"Permission is hereby granted,\nfree of charge.\n\nNext part\nof it.\n",
       "Permission is hereby granted, free of charge.\n\nNext part of it.\n"},
      {"1. The origin must not\n   be misrepresented.\n2. Altered versions\n   must be marked.",
       "1. The origin must not be misrepresented.\n2. Altered versions must be marked."},
      {"Box2D\n    \u00a9 Erin Catto\n    \u00a9 Mikko Mononen\n    License: Expat\n",
       "Box2D\n    \u00a9 Erin Catto\n    \u00a9 Mikko Mononen\n    License: Expat\n"},
      {"\n----- Expat -----\n\nText\nmore", "\n----- Expat -----\n\nText more"},
      {"Items:\n- one\n- two\n  continued", "Items:\n- one\n- two continued"},
  };
  for (const Case& c : cases) EXPECT_EQ(LicenseView::reflow(c.in), c.out) << c.in;
}

TEST(LicenseData, TheBuildCollectedThePlatformAndTheComponents) {
  LicenseData data = LicenseData::load(LicenseData::default_path());
  EXPECT_EQ(data.platform_name, "SDL");
  EXPECT_EQ(data.platform_url.rfind("https://www.libsdl.org", 0), 0u);
  EXPECT_NE(data.platform_license.find("This software is provided 'as-is'"), std::string::npos);
  std::map<std::string, const LicenseData::Component*> by_name;
  // The map points into data.components, so data must stay alive and unchanged while it is used.
  for (const auto& c : data.components) by_name[c.name] = &c;
  for (const char* name : {"Box2D", "FreeType", "OpenAL Soft", "Bangers font"}) {
    // These two checks have to stop the test: by_name[name] would insert a null pointer for an
    // unknown name, and parts[0] needs at least one part.
    ASSERT_TRUE(by_name.count(name)) << name;
    ASSERT_FALSE(by_name[name]->parts.empty()) << name;
    EXPECT_FALSE(by_name[name]->parts[0].copyright.empty()) << name;
    EXPECT_FALSE(by_name[name]->parts[0].license.empty()) << name;
  }
  EXPECT_EQ(by_name["Box2D"]->parts[0].license, "Expat");
  EXPECT_EQ(by_name["Bangers font"]->parts[0].license, "OFL-1.1");
  // Every licence a part names has its full text.
  std::set<std::string> texts;
  for (const auto& [name, text] : data.licenses) {
    EXPECT_FALSE(text.empty()) << name;
    texts.insert(name);
  }
  for (const char* name : {"Expat", "FTL", "LGPL-2+", "OFL-1.1"}) EXPECT_TRUE(texts.count(name)) << name;
}

namespace {
class LicenseScreen : public MenuScene {
 protected:
  // State 3 is the options page, which stays shown beneath the view. The returned pointer is also
  // kept in view for the test body.
  LicenseView* open_view() {
    start({"--menu-state=3"});
    view = LicenseView::open(menu);
    return view;
  }
  LicenseView* view = nullptr;
};
}  // namespace

TEST_F(LicenseScreen, OpensWithBackFocusedAndNavigatesBetweenTheColumns) {
  open_view();
  EXPECT_EQ(focus(), view->back_button());
  // Back receives the focus without the click sound that a move by the player may cause.
  EXPECT_EQ(count("Click"), 0);
  EXPECT_EQ(view->left_body()->text().rfind("This game uses the SDL", 0), 0u);
  EXPECT_EQ(view->right_body()->text().rfind("MIT License", 0), 0u);
  key(engine::Key::UP);
  EXPECT_EQ(focus(), view->left_scroll());
  key(engine::Key::RIGHT);
  EXPECT_EQ(focus(), view->right_scroll());
  key(engine::Key::LEFT);
  EXPECT_EQ(focus(), view->left_scroll());
  EXPECT_EQ(neighbor(view->right_scroll(), Side::BOTTOM), "Menu_Back");
  // Down scrolls the long left column first; at its end it moves on to Back.
  for (int i = 0; i < 2000 && focus() == view->left_scroll(); ++i) key(engine::Key::DOWN);
  // The loop stops after 2000 presses, so a stuck focus fails the test instead of hanging it. A
  // scroll above zero proves that the column moved before the focus did; without this check, a
  // first press that jumped straight to Back would also pass.
  EXPECT_GT(view->left_scroll()->scroll(), 0.0);
  EXPECT_EQ(focus(), view->back_button());
}

TEST_F(LicenseScreen, ClicksBesideTheColumnsReachNothingBeneath) {
  open_view();
  int closed = 0;
  // The signal is counted, not just noted, so that a second emission would show up as well.
  view->closed.connect(view, [&closed] { ++closed; });
  int presses = 0;
  // Under the view: the licences link in the corner beside the view's Back button, and a flag
  // under the left column.
  for (engine::Button* beneath : {menu->licenses_link(), menu->language_button("en")}) {
    beneath->pressed.connect(beneath, [&presses] { ++presses; });
    click(beneath);
  }
  click_at({5, 5});
  EXPECT_EQ(presses, 0);
  // A click that got through to the English flag would have changed the language, so this checks
  // the effect in addition to the press counter.
  EXPECT_EQ(settings->language(), "de");
  EXPECT_EQ(menu->shown(), MenuState::OPTIONS_MENU);
  EXPECT_EQ(closed, 0);
  cancel();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(view->is_closed());
  EXPECT_EQ(menu->shown(), MenuState::OPTIONS_MENU);  // the cancel did not reach the page
}

TEST_F(LicenseScreen, LongBodiesWrapInsideTheirColumns) {
  open_view();
  // One frame is run before the sizes are read, so that the layout is up to date.
  frames(1);
  engine::Label* body = view->left_body();
  const double width = body->size().x;
  EXPECT_GT(width, 100.0);
  EXPECT_LE(body->global_rect().position.x + body->global_rect().size.x,
            view->left_scroll()->global_rect().position.x + view->left_scroll()->global_rect().size.x + 1e-6);
  // With no space to break at, the label has to split the word itself; otherwise a single line
  // would run far beyond the column.
  body->set_text(std::string(3000, 'W'));  // one unbroken word
  frames(1);
  // Without a second line the width checks below would say nothing about wrapping, so the test
  // stops here.
  ASSERT_GT(body->lines().size(), 1u);
  for (const engine::TextLine& line : body->lines()) EXPECT_LE(line.width, width + 1e-6);
  EXPECT_GT(body->size().y, view->left_scroll()->size().y);  // it scrolls, down only
  // The column sets the width of the text and not the other way round: longer text adds height
  // alone.
  EXPECT_DOUBLE_EQ(body->size().x, width);
}
