// Splitting collision polygons into the convex pieces Box2D can take: path clean-up (repeated,
// collinear and backtracking points), ear clipping for concave paths, and merging of the
// triangles back into convex pieces of at most eight vertices.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Most vertices of one convex piece (Box2D's polygon limit).
constexpr size_t MAX_POLYGON_VERTICES = 8;

/// The shoelace area of a closed path; positive when its turns are positive
/// (x right, y down: clockwise on screen).
double polygon_area(const std::vector<Vec2>& path);

/// The path without repeated, collinear or backtracking points, turned so that its area is
/// positive; empty when fewer than three points remain or it encloses no area.
std::vector<Vec2> clean_polygon(const std::vector<Vec2>& path);

/// Splits a simple path of either winding, convex or concave, into convex pieces of at most
/// `max_vertices` points (each of positive area). A path that gives no area gives no piece.
std::vector<std::vector<Vec2>> split_into_convex(const std::vector<Vec2>& path,
                                                 size_t max_vertices = MAX_POLYGON_VERTICES);

}  // namespace engine
