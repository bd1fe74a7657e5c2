// Localization and the catalogue: lookups, line breaks, bindings that follow language changes.
#include "game/localization.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "game/game_settings.h"

using namespace game;

namespace {
struct FakeLabel : engine::Node {
  std::string text;
  int sets = 0;
  void set_text(const std::string& t) {
    text = t;
    ++sets;
  }
};

// "Two" and "Multi" exist in German alone, which lets the tests see what a gap in English does.
// The four backslashes reach the parser as two, which it reads as one, so the catalogue holds a
// backslash and an n, not a line break. "Multi" starts empty and is joined from the lines after
// it.
engine::Catalogue small_catalogue() {
  engine::Catalogue c;
  c.add_po("de", "msgid \"Cat\"\nmsgstr \"Katze\"\n\nmsgid \"Dog\"\nmsgstr \"Hund\"\n\n"
                 "msgid \"Two\"\nmsgstr \"Erste\\\\nZweite\"\n\nmsgid \"Multi\"\nmsgstr \"\"\n\"a\"\n\"b\"\n");
  c.add_po("en", "msgid \"Cat\"\nmsgstr \"Cat\"\n\nmsgid \"Dog\"\nmsgstr \"Dog\"\n");
  return c;
}
}  // namespace

TEST(Localization, TextsLineBreaksAndMissingKeys) {
  Localization loc(small_catalogue(), "de");
  EXPECT_EQ(loc.get_text("Cat"), "Katze");
  EXPECT_EQ(loc.get_text("Two"), "Erste\nZweite");  // the backslash-n pair becomes a break
  EXPECT_EQ(loc.get_text("Multi"), "ab");
  // An unknown key comes back unchanged, so a misspelt one is visible on screen.
  EXPECT_EQ(loc.get_text("Menu_Misspelt"), "Menu_Misspelt");
  loc.load_language("en");
  EXPECT_EQ(loc.get_text("Cat"), "Cat");
  // A key missing in the current language gives the key itself; the German text is not used in its
  // place.
  EXPECT_EQ(loc.get_text("Two"), "Two");
}

TEST(Localization, LineBreakIsMadeBeforeTheFormatterRuns) {
  engine::SceneTree tree;
  auto* loc = tree.root()->add(std::make_unique<Localization>(small_catalogue(), "de"));
  auto* label = tree.root()->add(std::make_unique<FakeLabel>());
  std::string seen;
  // The formatter already runs during bind, which is why seen can be checked right after it.
  loc->bind(label, "Two", [&](const std::string& t) {
    seen = t;
    return "[" + t + "]";
  });
  EXPECT_EQ(seen, "Erste\nZweite");
  EXPECT_EQ(label->text, "[Erste\nZweite]");
}

TEST(Localization, ChangesReachEveryBoundLabelAtOnceAndSkipFreedOnes) {
  engine::SceneTree tree;
  auto* loc = tree.root()->add(std::make_unique<Localization>(small_catalogue(), "de"));
  auto* a = tree.root()->add(std::make_unique<FakeLabel>());
  auto* b = tree.root()->add(std::make_unique<FakeLabel>());
  auto* gone = tree.root()->add(std::make_unique<FakeLabel>());
  loc->bind(a, "Cat");
  loc->bind(b, "Cat");
  loc->bind(gone, "Dog");
  loc->bind(b, "Dog");  // rebinding: the latest key wins, also after a change
  EXPECT_EQ(a->meta_or<std::string>("localize_key", ""), "Cat");
  EXPECT_EQ(b->text, "Hund");
  gone->queue_free();
  // queue_free takes effect in this frame. The language change after it must not touch the freed
  // label.
  tree.process_frame(0.016);
  loc->load_language("en");  // synchronous: done before load_language returns
  EXPECT_EQ(a->text, "Cat");
  // Had the first binding of b survived, it could write "Cat" over this text.
  EXPECT_EQ(b->text, "Dog");
}

TEST(Localization, LeavingTheSceneRemovesTheRefresh) {
  engine::SceneTree tree;
  auto* loc = tree.root()->add(std::make_unique<Localization>(small_catalogue(), "de"));
  auto* page = tree.root()->add(std::make_unique<engine::Node>("Page"));
  auto* label = page->add(std::make_unique<FakeLabel>());
  loc->bind(label, "Cat");
  // Removing the page takes the label out along with it. The returned pointer keeps both alive, so
  // label->sets can still be read below.
  std::unique_ptr<engine::Node> detached = tree.root()->remove_child(page);
  int sets = label->sets;
  loc->load_language("en");
  // The count is compared because it also reveals a refresh that would write the same text again.
  EXPECT_EQ(label->sets, sets);
  EXPECT_EQ(loc->language_changed.connection_count(), 0u);
}

TEST(Catalogue, ShipsEveryKeyInGermanAndEnglish) {
  engine::Catalogue c;
  auto problems = c.load_folder(Localization::CATALOGUE_DIR);
  // The message is evaluated when the check fails, so problems[0] is not read from an empty list.
  EXPECT_TRUE(problems.empty()) << problems[0];
  std::vector<std::string> keys = {
      "Menu_Player", "Menu_Options", "Menu_Quit", "Label_SelectPlayer", "Menu_Back", "Menu_Level",
      "Menu_Play", "Level_CityDay", "Level_CityNight", "Level_TropicIsland", "Level_SnowLand",
      "Menu_German", "Menu_English", "Menu_Licenses", "Button_Fire", "Label_Win", "Menu_Resume",
      "Menu_Restart", "Menu_BackToMenu"};
  for (auto t : PLAYER_TYPES) keys.emplace_back(t);
  for (const char* lang : {"de", "en"})
    for (const auto& k : keys) EXPECT_TRUE(c.lookup(lang, k).has_value()) << lang << " " << k;
  EXPECT_EQ(c.lookup("de", "IceBear").value(), "Eisbär");  // umlauts, not substitutes
  // Comparing the whole key lists also finds a key that was added to one language and is not named
  // above.
  EXPECT_EQ(c.keys("de"), c.keys("en"));
}

TEST(Catalogue, ReportsUnreadableLinesByNumber) {
  engine::Catalogue c;
  // The third line has no quotes. It is reported with a count that starts at 1, and parsing goes
  // on, so the entry after it is still read and its escaped quote resolved.
  auto problems = c.add_po("de", "msgid \"A\"\nmsgstr \"B\"\nmsgstr oops\nmsgid \"C\"\nmsgstr \"D\\\"E\"\n");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("line 3"), std::string::npos);
  EXPECT_EQ(c.lookup("de", "C").value(), "D\"E");
}
