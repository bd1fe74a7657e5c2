// Node2D: combining transforms, draw orders, tints and visibility up the tree.
#include "engine/core/node_2d.h"

namespace engine {

// Each query combines values by walking up parent_2d() on every call, with nothing cached, so a
// change to an ancestor shows at once. The walk ends at the first parent that is not a Node2D.
Transform2D Node2D::global_transform() const {
  Transform2D t = transform();
  for (Node2D* p = parent_2d(); p; p = p->parent_2d()) t = p->transform() * t;
  return t;
}

void Node2D::set_global_position(Vec2 p) {
  Node2D* par = parent_2d();
  set_position(par ? par->global_transform().affine_inverse().xform(p) : p);
}

int Node2D::effective_z() const {
  int z = _z_index;
  if (!_z_relative) return z;
  for (Node2D* p = parent_2d(); p; p = p->parent_2d()) {
    z += p->_z_index;
    // An absolute ancestor counts but ends the sum: 1 under 2 under an absolute 10 gives 13.
    if (!p->_z_relative) break;
  }
  return z;
}

bool Node2D::is_visible_in_tree() const {
  for (const Node2D* n = this; n; n = n->parent_2d())
    if (!n->_visible) return false;
  return true;
}

Color Node2D::global_modulate() const {
  Color c = _modulate;
  for (Node2D* p = parent_2d(); p; p = p->parent_2d()) c = p->_modulate * c;
  return c;
}

}  // namespace engine
