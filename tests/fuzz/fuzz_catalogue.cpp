// The translation catalogue: any text as a PO file of a language, then the localisation service
// over it, which looks up every key the catalogue has and a few it may not have.
#include <algorithm>

#include "engine/core/catalogue.h"
#include "engine/core/scene_tree.h"
#include "fuzz_support.h"
#include "game/localization.h"

FUZZ_TARGET(catalogue) {
  engine::Catalogue catalogue;
  std::vector<std::string> problems = catalogue.add_po("de", std::string(input));
  for (const std::string& key : catalogue.keys("de")) {
    auto text = catalogue.lookup("de", key);
    FUZZ_CHECK(text && !text->empty());
  }
  std::vector<std::string> keys = catalogue.keys("de");
  engine::SceneTree tree;
  auto* loc = tree.root()->add(std::make_unique<game::Localization>(std::move(catalogue), "de"));
  for (const std::string& key : keys) FUZZ_CHECK(!loc->get_text(key).empty());
  // A key without a text is shown as the key itself.
  const std::string missing = "NO_SUCH_KEY_IN_ANY_CATALOGUE";
  if (std::find(keys.begin(), keys.end(), missing) == keys.end()) FUZZ_CHECK(loc->get_text(missing) == missing);
  loc->load_language("en");
  (void)loc->get_text("PLAY");
}
