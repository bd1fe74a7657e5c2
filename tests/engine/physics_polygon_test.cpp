// Collision polygons: clean-up of degenerate points, convex pieces of at most eight vertices for
// any winding, and a concave L-shaped building that stops a ball on both of its arms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/static_body_2d.h"

using namespace engine;

namespace {

using Path = std::vector<Vec2>;

// The path is taken by value, so reversing it leaves the caller's polygon, often the shared
// L_SHAPE, as it was.
Path reversed(Path p) {
  std::reverse(p.begin(), p.end());
  return p;
}

// A regular polygon of n corners.
Path regular(int n, double r) {
  Path p;
  for (int i = 0; i < n; ++i) p.push_back({r * std::cos(TAU * i / n), r * std::sin(TAU * i / n)});
  return p;
}

// Positive when b turns from a towards the side that gives a positive polygon area, and zero when
// the two are parallel.
double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Even-odd test against the original path.
bool inside(const Path& path, Vec2 q) {
  bool in = false;
  // j trails i by one and starts at the last point, so the closing edge is tested too. For an
  // empty path the loop body does not run and the wrapped value of j is never used.
  for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
    Vec2 a = path[i], b = path[j];
    // The first comparison is true just when the edge straddles the height of q, so b.y - a.y
    // cannot be zero in the division. Treating equal heights as not above counts a corner shared
    // by two edges correctly.
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The tall arm on the left (x 0..60, 300 high), the low arm on the right (x 60..260, 80 high).
const Path L_SHAPE = {{0, 0}, {260, 0}, {260, -80}, {60, -80}, {60, -300}, {0, -300}};

struct SplitCase {
  const char* name;
  Path path;
  // A lower bound, not the exact number: the test leaves the splitter free to cut differently as
  // long as the pieces remain valid.
  size_t min_pieces;
  double area;  // of the shape, whatever the winding
};

// Failures name the case.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class ConvexSplit : public ::testing::TestWithParam<SplitCase> {};

}  // namespace

// Three checks work together: each piece is strictly convex, its middle lies in the path, and the
// areas add up to that of the whole shape.
TEST_P(ConvexSplit, GivesConvexPiecesOfAtMostEightThatFillThePath) {
  const SplitCase& c = GetParam();
  auto pieces = split_into_convex(c.path);
  ASSERT_GE(pieces.size(), c.min_pieces) << c.name;
  double total = 0.0;
  for (const auto& piece : pieces) {
    ASSERT_GE(piece.size(), 3u) << c.name;
    ASSERT_LE(piece.size(), MAX_POLYGON_VERTICES) << c.name;
    Vec2 centre;
    for (size_t k = 0; k < piece.size(); ++k) {
      // The indices wrap round, so the corners at the seam are covered as well: in a triangle k =
      // 2 looks at points 2, 0 and 1.
      Vec2 a = piece[k], b = piece[(k + 1) % piece.size()], d = piece[(k + 2) % piece.size()];
      // The strict comparison also rejects collinear points, and it demands the same winding from
      // the pieces whichever way the input path ran.
      EXPECT_GT(cross(b - a, d - b), 0.0) << c.name << ": not strictly convex";
      centre += a;
    }
    // The average of a convex piece's corners lies inside that piece, so it is a fair probe. A
    // piece that filled the notch of the L would put it outside the path.
    centre = centre / static_cast<double>(piece.size());
    EXPECT_TRUE(inside(c.path, centre)) << c.name << ": a piece lies outside the path";
    total += polygon_area(piece);
  }
  // A gap lowers the sum and an overlap raises it. For the L shape the target is 60 * 300 + 200 *
  // 80 = 34000.
  EXPECT_NEAR(total, c.area, 1e-6 * c.area) << c.name;
}

// The twelve corners are convex but exceed eight vertices, so they need two pieces; their area is
// 12 / 2 * r * r * sin(30 degrees) = 3 * r * r. In the last case the spurs to (10, 12) and (0,
// 10.1) must vanish, leaving a 10 by 10 square.
INSTANTIATE_TEST_SUITE_P(
    Physics, ConvexSplit,
    ::testing::Values(
        SplitCase{"triangle", {{0, 0}, {100, 0}, {0, 50}}, 1, 2500.0},
        SplitCase{"square, one winding", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, 100.0},
        SplitCase{"square, the other winding", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1, 100.0},
        SplitCase{"L shape", L_SHAPE, 2, 60 * 300 + 200 * 80.0},
        SplitCase{"L shape reversed (a mirrored building)", reversed(L_SHAPE), 2,
                  60 * 300 + 200 * 80.0},
        SplitCase{"twelve corners", regular(12, 100.0), 2, 3.0 * 100.0 * 100.0},
        SplitCase{"comb with three teeth",
                  {{0, 0},
                   {50, 0},
                   {50, -40},
                   {40, -40},
                   {40, -10},
                   {30, -10},
                   {30, -40},
                   {20, -40},
                   {20, -10},
                   {10, -10},
                   {10, -40},
                   {0, -40}},
                  4,
                  50 * 10 + 3 * 10 * 30.0},
        SplitCase{"repeated, collinear and doubling-back points",
                  {{0, 0},
                   {0, 0},
                   {5, 0},
                   {10, 0},
                   {10, 5},
                   {10, 10},
                   {10, 12},
                   {10, 10},
                   {0, 10},
                   {0, 10.1},
                   {0, 0}},
                  1,
                  100.0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ConvexSplit, CleanUpLeavesOnlyTrueCorners) {
  // The repeated origin, the midpoint (5, 0) and the point (0, 0.2) on the closing edge are
  // dropped. The order and the starting corner of the others are kept, since the comparison is
  // exact.
  Path square = clean_polygon({{0, 0}, {0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.2}});
  EXPECT_EQ(square, (Path{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // The input runs the other way round and still yields a positive area, so the clean-up also
  // settles the winding.
  EXPECT_GT(polygon_area(clean_polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}})), 0.0);
}

TEST(ConvexSplit, PathsWithoutAreaGiveNoShape) {
  // The paths have too few points, lie on one line, crowd round a single spot, or go out and come
  // back along the same edge.
  for (const Path& p : {Path{}, Path{{1, 1}}, Path{{0, 0}, {10, 0}}, Path{{0, 0}, {5, 5}, {10, 10}},
                        Path{{3, 3}, {3, 3}, {3, 3.1}, {3, 3}}, Path{{0, 0}, {10, 0}, {0, 0}}}) {
    EXPECT_TRUE(split_into_convex(p).empty());
    StaticBody2D body;
    // A refused shape returns -1 instead of an id and leaves no empty slot behind.
    EXPECT_EQ(body.add_shape(Shape2D::polygon(p)), -1);
    EXPECT_EQ(body.shape_count(), 0);
  }
}

// --- the L-shaped building ---------------------------------------------------------------

struct BuildingCase {
  const char* name;
  Path path;
};

// Failures name the case.
void PrintTo(const BuildingCase& c, std::ostream* os) { *os << c.name; }

class ConcaveBuilding : public ::testing::TestWithParam<BuildingCase> {};

TEST_P(ConcaveBuilding, StopsABallOnBothArms) {
  const BuildingCase& c = GetParam();
  SceneTree tree;
  PhysicsWorld::install(tree, {0.0, 980.0});
  auto building = std::make_unique<StaticBody2D>("DayOffice");
  building->set_collision_mask(0);
  // In the world the tall arm covers x -130..-70 and the low arm -70..130. Their tops lie at y =
  // -100 and y = 120.
  building->set_position({-130.0, 200.0});  // the foot of the building
  int id = building->add_shape(Shape2D::polygon(c.path));
  // A single piece would have to be convex and so could not follow the notch. The drop below would
  // then test the hull instead of the building.
  ASSERT_GE(building->shape_piece_count(id), 2) << c.name;
  tree.root()->add_child(std::move(building));
  auto drop = [&](double x) {
    auto b = std::make_unique<RigidBody2D>("Ball");
    b->set_position({x, -300.0});
    b->set_collision_layer(4);
    b->set_collision_mask(1 | 2);
    b->add_shape(Shape2D::circle(15.0));
    return tree.root()->add(std::move(b));
  };
  RigidBody2D* tall = drop(-100.0);  // above the tall arm, x 0..60 of the building
  // x = 30 is 160 in the building's own space. The hull's edge from (60, -300) to (260, -80)
  // passes there at -190, 110 px above the low arm, so a hull would stop this ball much too early.
  RigidBody2D* low = drop(30.0);     // above the low arm, well inside the notch of the hull
  // Two seconds are enough: the longer fall, 405 px onto the low arm, takes about 0.9 s and the
  // rest lets the ball settle.
  for (int i = 0; i < 120; ++i) tree.physics_step(1.0 / 60.0);
  // The resting height is the foot at 200, less the height of the arm, less the ball's radius:
  // -115 for the tall arm and 105 for the low one.
  EXPECT_NEAR(tall->position().y, 200.0 - 300.0 - 15.0, 2.0) << c.name;
  EXPECT_NEAR(low->position().y, 200.0 - 80.0 - 15.0, 2.0) << c.name;
  EXPECT_NEAR(low->position().x, 30.0, 1.0) << c.name;
}

// The extra points of the last case lie on the outline's edges or repeat a corner, so the shape
// and the expected heights are the same for each case.
INSTANTIATE_TEST_SUITE_P(Physics, ConcaveBuilding,
                         ::testing::Values(BuildingCase{"as drawn", L_SHAPE},
                                           BuildingCase{"the other winding", reversed(L_SHAPE)},
                                           BuildingCase{"with repeated and collinear points",
                                                        {{0, 0},
                                                         {130, 0},
                                                         {260, 0},
                                                         {260, 0},
                                                         {260, -80},
                                                         {60, -80},
                                                         {60, -300},
                                                         {30, -300},
                                                         {0, -300},
                                                         {0, -150}}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });
