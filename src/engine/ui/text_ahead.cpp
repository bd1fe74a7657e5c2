// TextAhead: a queue of handles to labels, worked off after frames.
#include "engine/ui/text_ahead.h"

#include <chrono>
#include <deque>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/node.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"

namespace engine {

namespace {
std::deque<Handle<Control>>& queue() {
  static std::deque<Handle<Control>> q;
  return q;
}

// The scale a control is drawn at: its own within the space it lies in, times its screen
// layer's (a label in the world would need the camera's zoom too: it takes its own).
double shown_scale(Control* c, Vec2 viewport) {
  const double own = c->global_transform().x.length();
  for (Node* n = c->parent(); n; n = n->parent())
    if (dynamic_cast<ScreenLayer*>(n)) return own * ScreenLayer::content_scale(viewport);
  return own;
}
}  // namespace

void TextAhead::add(Node* subtree) {
  if (!subtree) return;
  std::vector<Node*> stack{subtree};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (dynamic_cast<Label*>(n) || dynamic_cast<RichTextLabel*>(n))
      queue().push_back(Handle<Control>(static_cast<Control*>(n)));
    // Children in order: the labels come up as they lie in the tree.
    for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(it->get());
  }
}

size_t TextAhead::run(double seconds, Vec2 viewport) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::deque<Handle<Control>>& q = queue();
  bool made = false;
  while (!q.empty()) {
    if (made && Clock::now() >= until) break;
    Control* c = q.front().get();
    q.pop_front();
    if (!c) continue;  // freed since
    c->prepare_glyphs(shown_scale(c, viewport));
    made = true;
  }
  return q.size();
}

size_t TextAhead::waiting() { return queue().size(); }

void TextAhead::clear() { queue().clear(); }

}  // namespace engine
