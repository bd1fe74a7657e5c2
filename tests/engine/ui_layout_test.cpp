// Layout in the widget toolkit: anchors and presets, the pivot, minimum sizes, rows, columns,
// grids, centring and the scroll area.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/control.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/scroll_container.h"

using namespace engine;

namespace {
// Hands ownership to the caller, who passes it on to add() and keeps only the raw pointer that
// add() returns. The custom minimum gives an otherwise empty control a known size for containers
// to lay out by.
std::unique_ptr<Control> sized(Vec2 min, const char* name = "C") {
  auto c = std::make_unique<Control>(name);
  c->set_custom_minimum_size(min);
  return c;
}

class UiLayout : public ::testing::Test {
 protected:
  // Gui is one object shared by all tests, so it is reset before being installed on this test's
  // tree. The 1000 by 500 viewport is the basis of the rectangles expected from the presets.
  void SetUp() override {
    Gui::get().reset();
    Gui::install(tree);
    Gui::get().set_viewport_size({1000, 500});
    layer = tree.root()->add(std::make_unique<ScreenLayer>(10));
  }
  // Runs before the fixture's members are destroyed, so the Gui is reset while the tree still
  // exists.
  void TearDown() override { Gui::get().reset(); }
  SceneTree tree;
  // Owned by the tree's root, so it is valid only as long as the tree.
  ScreenLayer* layer = nullptr;
};
}  // namespace

TEST_F(UiLayout, PresetsKeepSizeAndMarginsAndFollowTheParent) {
  auto* root = layer->add(std::make_unique<Control>("Root"));
  root->set_anchors_preset(LayoutPreset::FULL_RECT);
  EXPECT_EQ(root->rect(), Rect2(0, 0, 1000, 500));  // a top-level control fills the viewport

  auto* corner = root->add(std::make_unique<Control>("Corner"));
  // The size goes in before the preset, which keeps it. With a margin of 30 the left edge is 1000
  // - 30 - 410 = 560 and the top edge 500 - 30 - 60 = 410.
  corner->set_size({410, 60});
  corner->set_anchors_preset(LayoutPreset::BOTTOM_RIGHT, 30);
  EXPECT_EQ(corner->rect(), Rect2(560, 410, 410, 60));
  auto* top_right = root->add(std::make_unique<Control>("TopRight"));
  top_right->set_size({110, 110});
  top_right->set_anchors_preset(LayoutPreset::TOP_RIGHT, 30);
  auto* fill = root->add(std::make_unique<Control>("Fill"));
  fill->set_anchors_preset(LayoutPreset::FULL_RECT, 10);
  auto* band = root->add(std::make_unique<Control>("Band"));
  band->set_size({5, 280});
  // The preset stretches the band across the parent, so the width of 5 is lost. Both vertical
  // offsets then count from the parent's top edge, which gives a height of 450 - 170 = 280
  // whatever the viewport's height.
  band->set_anchors_preset(LayoutPreset::TOP_WIDE);
  band->set_offset(Side::TOP, 170);
  band->set_offset(Side::BOTTOM, 450);

  Gui::get().set_viewport_size({1600, 900});  // the window grew: everything follows its anchors
  EXPECT_EQ(root->size(), Vec2(1600, 900));
  // The distance to the bottom-right corner is what stays: 1600 - 30 - 410 = 1160 and 900 - 30 -
  // 60 = 810.
  EXPECT_EQ(corner->rect(), Rect2(1160, 810, 410, 60));
  EXPECT_EQ(top_right->rect(), Rect2(1460, 30, 110, 110));
  EXPECT_EQ(fill->rect(), Rect2(10, 10, 1580, 880));
  EXPECT_EQ(band->rect(), Rect2(0, 170, 1600, 280));
}

TEST_F(UiLayout, PivotTurnsAndScalesAboutItsPoint) {
  auto* c = layer->add(std::make_unique<Control>());
  c->set_rect({100, 50, 200, 80});
  c->set_pivot_offset({100, 40});
  c->set_scale({1.5, 1.5});
  EXPECT_EQ(c->position(), Vec2(100, 50));  // the rectangle stays where it was placed
  // The pivot is local, so it lies at (100 + 100, 50 + 40) = (200, 90) in the layer, and neither
  // scale nor rotation may move it.
  Vec2 centre = c->to_global({100, 40});
  EXPECT_NEAR(centre.x, 200, 1e-9);
  EXPECT_NEAR(centre.y, 90, 1e-9);
  // The left edge is 100 from the pivot and 150 after scaling, so it lands at 200 - 150 = 50.
  EXPECT_NEAR(c->to_global({0, 0}).x, 50, 1e-9);  // grown by half about the middle
  c->set_rotation_degrees(90);
  centre = c->to_global({100, 40});
  EXPECT_NEAR(centre.x, 200, 1e-9);
  EXPECT_NEAR(centre.y, 90, 1e-9);
  // Bottom-right pivot: the control shrinks towards that corner.
  c->set_rotation(0);
  c->set_pivot_offset(c->size());
  c->set_scale({0.95, 0.95});
  Vec2 corner = c->to_global(c->size());
  EXPECT_NEAR(corner.x, 300, 1e-9);
  EXPECT_NEAR(corner.y, 130, 1e-9);
}

TEST_F(UiLayout, RowsAndColumnsWithSeparationCentringAndExpansion) {
  auto* column = layer->add(std::make_unique<VBoxContainer>());
  column->set_separation(56);
  column->set_alignment(BoxAlignment::CENTER);
  Control* a = column->add(sized({300, 100}, "A"));
  Control* b = column->add(sized({200, 50}, "B"));
  b->set_h_size_flag(SizeFlag::SHRINK_CENTER);
  // The widest child sets the width, while heights and the gap add up: 100 + 56 + 50 = 206.
  EXPECT_EQ(column->minimum_size(), Vec2(300, 206));
  column->set_rect({0, 0, 400, 500});
  // The spare height is halved above the children, (500 - 206) / 2 = 147, so B starts at 147 + 100
  // + 56 = 303. B shrinks to its minimum width and is centred at (400 - 200) / 2 = 100.
  EXPECT_EQ(a->rect(), Rect2(0, 147, 400, 100));  // centred down, filling across
  EXPECT_EQ(b->rect(), Rect2(100, 303, 200, 50));
  // A hidden child takes no room.
  a->hide();
  // The separation goes along with the hidden child, leaving (500 - 50) / 2 = 225.
  EXPECT_EQ(b->rect(), Rect2(100, 225, 200, 50));
  a->show();

  auto* row = layer->add(std::make_unique<HBoxContainer>());
  row->set_separation(60);
  Control* left = row->add(sized({100, 10}));
  Control* right = row->add(sized({300, 10}));
  left->set_h_expand(true);
  right->set_h_expand(true);
  row->set_size({1060, 40});
  // The gap comes off first: (1060 - 60) / 2 = 500 for each child.
  EXPECT_EQ(left->rect(), Rect2(0, 0, 500, 40));  // the two share the width equally
  EXPECT_EQ(right->rect(), Rect2(560, 0, 500, 40));
  row->set_size({560, 40});
  // Equal shares of the remaining 500 would be 250, below the right child's minimum. It keeps 300
  // and the left child gets the other 200.
  EXPECT_EQ(right->rect().size.x, 300);  // never below a minimum size
  EXPECT_EQ(left->rect().size.x, 200);
  // A child that grows makes its container grow.
  right->set_custom_minimum_size({900, 10});
  // 100 + 60 + 900 = 1060, more than the 560 set before, so the row has to widen without another
  // set_size call.
  EXPECT_EQ(row->minimum_size(), Vec2(1060, 10));
  EXPECT_GE(row->size().x, 1060);
}

TEST_F(UiLayout, GridsFillRowByRowAndCentringKeepsMinimumSize) {
  auto* grid = layer->add(std::make_unique<GridContainer>());
  grid->set_columns(7);
  grid->set_h_separation(36);
  grid->set_v_separation(40);
  std::vector<Control*> cards;
  for (int i = 0; i < 14; ++i) cards.push_back(grid->add(sized({200, 262})));
  EXPECT_EQ(grid->minimum_size(), Vec2(7 * 200 + 6 * 36, 2 * 262 + 40));
  grid->set_size(grid->minimum_size());
  // A column repeats every 200 + 36 = 236 and a row every 262 + 40 = 302. Index 6 ends the first
  // row and index 7 opens the second.
  EXPECT_EQ(cards[6]->position(), Vec2(6 * 236, 0));
  EXPECT_EQ(cards[7]->position(), Vec2(0, 302));
  EXPECT_EQ(cards[13]->rect(), Rect2(6 * 236, 302, 200, 262));

  auto* centre = layer->add(std::make_unique<CenterContainer>());
  Control* inner = centre->add(sized({101, 51}));
  centre->set_size({400, 300});
  // The exact centre would be (149.5, 124.5); the position is rounded down to whole pixels.
  EXPECT_EQ(inner->rect(), Rect2(149, 124, 101, 51));
  EXPECT_EQ(centre->minimum_size(), Vec2(101, 51));
}

TEST_F(UiLayout, ScrollAreaScrollsVerticallyByKeysUntilTheEnd) {
  Input::get().reset();
  Input::get().map().add_binding("ui_down", Binding::physical(Key::DOWN));
  Input::get().map().add_binding("ui_up", Binding::physical(Key::UP));
  auto* scroll = layer->add(std::make_unique<ScrollContainer>());
  Control* content = scroll->add(sized({300, 1000}));
  scroll->set_rect({0, 0, 400, 300});
  EXPECT_EQ(scroll->minimum_size(), Vec2(300 + ScrollContainer::GUTTER, 0));  // no height needed
  EXPECT_EQ(content->size(), Vec2(400 - ScrollContainer::GUTTER, 1000));  // never wider than the area
  EXPECT_TRUE(scroll->clip_contents());
  // Content height less visible height: 1000 - 300.
  EXPECT_DOUBLE_EQ(scroll->max_scroll(), 700);
  scroll->grab_focus();
  ASSERT_TRUE(scroll->has_focus());

  InputEvent down;
  down.type = InputEventType::KEY;
  down.key = Key::DOWN;
  down.pressed = true;
  int presses = 0;
  // The limit of 100 ends the loop even if the key were accepted forever.
  for (; presses < 100; ++presses) {
    // Each press needs a fresh copy, because accepted is set on the event itself and would
    // otherwise carry over from the press before.
    InputEvent ev = down;
    scroll->_gui_input(ev);
    if (!ev.accepted) break;  // at the end the key is left for focus navigation
  }
  EXPECT_DOUBLE_EQ(scroll->scroll(), 700);
  // The refused press leaves the loop before the increment, so only accepted ones are counted.
  // Rounding up allows for a last, shorter step that stops at 700.
  EXPECT_EQ(presses, static_cast<int>(std::ceil(700.0 / scroll->step())));
  EXPECT_EQ(content->position(), Vec2(0, -700));
  InputEvent wheel;
  wheel.type = InputEventType::MOUSE_BUTTON;
  wheel.button = MouseButton::WHEEL_UP;
  wheel.pressed = true;
  scroll->_gui_input(wheel);
  EXPECT_TRUE(wheel.accepted);
  EXPECT_DOUBLE_EQ(scroll->scroll(), 700 - scroll->step());
  Input::get().reset();
}
