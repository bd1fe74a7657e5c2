// TextAhead: the glyphs of labels not shown yet, made after the frames before they show.
#pragma once

#include <cstddef>

#include "engine/core/math.h"

namespace engine {

class Node;

/// Makes the glyphs of labels that are built but not shown yet (a win banner, the menu of a
/// match's end) ahead of their first showing. An outlined glyph at a banner's size takes about
/// 0.1 ms to make: a dozen of them would otherwise fall into the frame that shows the banner.
/// The work is done after frames (`Gui::install` asks for it), a label at a time.
class TextAhead {
 public:
  /// Every label in the subtree, shown or not, is made ahead at the scale it would be shown at.
  static void add(Node* subtree);
  /// Makes the glyphs of waiting labels, oldest first, for about `seconds` (one label at least
  /// while any waits), at their scale in a viewport of this size. Returns how many still wait.
  static size_t run(double seconds, Vec2 viewport);
  /// The labels waiting (gone ones included until they come up).
  static size_t waiting();
  /// Forgets every label waiting.
  static void clear();
};

}  // namespace engine
