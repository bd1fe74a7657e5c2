// Convex decomposition: clean-up, ear clipping and the greedy merge of triangles.
#include "engine/physics/convex_decomposition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// Points closer than this are one point (Box2D itself welds at a quarter pixel).
constexpr double MIN_POINT_DISTANCE = 0.5;
// A turn whose sine is below this is straight.
constexpr double STRAIGHT_SINE = 1e-6;
// Slivers smaller than this (square pixels) would only upset Box2D's centroid.
constexpr double MIN_PIECE_AREA = 0.1;

double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The turn at b on the way a -> b -> c: positive, negative, or 0 when (nearly) straight.
double turn(Vec2 a, Vec2 b, Vec2 c) {
  Vec2 e1 = b - a, e2 = c - b;
  double t = cross(e1, e2);
  if (std::abs(t) <= STRAIGHT_SINE * e1.length() * e2.length()) return 0.0;
  return t;
}

using Piece = std::vector<int>;  // indices into the cleaned path, positive turns

// Removes straight corners (they cost vertices and add nothing).
void drop_straight(Piece& piece, const std::vector<Vec2>& p) {
  bool again = true;
  while (again && piece.size() > 3) {
    again = false;
    for (size_t k = 0; k < piece.size(); ++k) {
      size_t n = piece.size();
      if (turn(p[piece[(k + n - 1) % n]], p[piece[k]], p[piece[(k + 1) % n]]) == 0.0) {
        piece.erase(piece.begin() + static_cast<long>(k));
        again = true;
        break;
      }
    }
  }
}

bool is_convex(const Piece& piece, const std::vector<Vec2>& p) {
  size_t n = piece.size();
  for (size_t k = 0; k < n; ++k)
    if (turn(p[piece[(k + n - 1) % n]], p[piece[k]], p[piece[(k + 1) % n]]) < 0.0) return false;
  return true;
}

bool in_triangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
  // Closed test: a point on an edge also spoils the ear.
  return cross(b - a, q - a) >= 0.0 && cross(c - b, q - b) >= 0.0 && cross(a - c, q - c) >= 0.0;
}

bool is_ear(const Piece& ring, size_t k, const std::vector<Vec2>& p) {
  size_t n = ring.size();
  int a = ring[(k + n - 1) % n], b = ring[k], c = ring[(k + 1) % n];
  if (turn(p[a], p[b], p[c]) <= 0.0) return false;
  for (int j : ring) {
    if (j == a || j == b || j == c) continue;
    if (in_triangle(p[j], p[a], p[b], p[c])) return false;
  }
  return true;
}

// Ear clipping: the path as triangles (positive turns).
std::vector<Piece> triangulate(const std::vector<Vec2>& p) {
  std::vector<Piece> triangles;
  Piece ring(p.size());
  for (size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
  while (ring.size() > 3) {
    bool clipped = false;
    for (size_t k = 0; k < ring.size() && !clipped; ++k) {
      size_t n = ring.size();
      int a = ring[(k + n - 1) % n], b = ring[k], c = ring[(k + 1) % n];
      if (turn(p[a], p[b], p[c]) == 0.0) {
        ring.erase(ring.begin() + static_cast<long>(k));  // a straight corner holds no area
        clipped = true;
      } else if (is_ear(ring, k, p)) {
        triangles.push_back({a, b, c});
        ring.erase(ring.begin() + static_cast<long>(k));
        clipped = true;
      }
    }
    if (!clipped) {
      log_warning("Collision polygon crosses itself; part of it is left out");
      return triangles;
    }
  }
  if (ring.size() == 3 && turn(p[ring[0]], p[ring[1]], p[ring[2]]) > 0.0) triangles.push_back(ring);
  return triangles;
}

// Joins two pieces along a shared edge when the result is convex and small enough.
bool try_merge(Piece& a, const Piece& b, const std::vector<Vec2>& p, size_t max_vertices) {
  size_t na = a.size(), nb = b.size();
  for (size_t k = 0; k < na; ++k) {
    int from = a[k], to = a[(k + 1) % na];
    for (size_t l = 0; l < nb; ++l) {
      if (b[l] != to || b[(l + 1) % nb] != from) continue;
      Piece merged;
      for (size_t i = 0; i < na; ++i) merged.push_back(a[(k + 1 + i) % na]);  // to ... from
      for (size_t i = 2; i < nb; ++i) merged.push_back(b[(l + i) % nb]);      // b's far side
      drop_straight(merged, p);
      if (merged.size() > max_vertices || !is_convex(merged, p)) return false;
      a = std::move(merged);
      return true;
    }
  }
  return false;
}

void merge_pieces(std::vector<Piece>& pieces, const std::vector<Vec2>& p, size_t max_vertices) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        if (try_merge(pieces[i], pieces[j], p, max_vertices)) {
          pieces.erase(pieces.begin() + static_cast<long>(j));
          merged = true;
        }
      }
    }
  }
}

}  // namespace

double polygon_area(const std::vector<Vec2>& path) {
  double twice = 0.0;
  for (size_t i = 0; i < path.size(); ++i) twice += cross(path[i], path[(i + 1) % path.size()]);
  return 0.5 * twice;
}

std::vector<Vec2> clean_polygon(const std::vector<Vec2>& path) {
  std::vector<Vec2> pts;
  for (Vec2 q : path)
    if (pts.empty() || pts.back().distance_to(q) >= MIN_POINT_DISTANCE) pts.push_back(q);
  while (pts.size() > 1 && pts.back().distance_to(pts.front()) < MIN_POINT_DISTANCE) pts.pop_back();
  // Straight and backtracking corners go; dropping one can straighten its neighbour.
  bool again = true;
  while (again && pts.size() >= 3) {
    again = false;
    for (size_t k = 0; k < pts.size(); ++k) {
      size_t n = pts.size();
      if (turn(pts[(k + n - 1) % n], pts[k], pts[(k + 1) % n]) == 0.0) {
        pts.erase(pts.begin() + static_cast<long>(k));
        again = true;
        break;
      }
    }
  }
  if (pts.size() < 3) return {};
  double area = polygon_area(pts);
  if (std::abs(area) < MIN_PIECE_AREA) return {};
  if (area < 0.0) std::reverse(pts.begin(), pts.end());
  return pts;
}

std::vector<std::vector<Vec2>> split_into_convex(const std::vector<Vec2>& path,
                                                 size_t max_vertices) {
  std::vector<Vec2> p = clean_polygon(path);
  if (p.empty()) return {};
  max_vertices = std::max<size_t>(3, max_vertices);
  std::vector<Piece> pieces = triangulate(p);
  merge_pieces(pieces, p, max_vertices);
  std::vector<std::vector<Vec2>> out;
  for (const Piece& piece : pieces) {
    std::vector<Vec2> pts;
    for (int i : piece) pts.push_back(p[static_cast<size_t>(i)]);
    if (polygon_area(pts) >= MIN_PIECE_AREA) out.push_back(std::move(pts));
  }
  return out;
}

}  // namespace engine
