// Small value types shared by every engine module: 2-D vectors, colours, rectangles, transforms.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2.0 * PI;

/// Converts degrees to radians.
constexpr double deg_to_rad(double deg) { return deg * PI / 180.0; }
/// Converts radians to degrees.
constexpr double rad_to_deg(double rad) { return rad * 180.0 / PI; }

/// Linear interpolation between a and b.
template <class T>
constexpr T lerp(const T& a, const T& b, double t) { return a + (b - a) * t; }

/// A 2-D vector or point in pixels (y down) unless stated otherwise.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  constexpr Vec2() = default;
  constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(double s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  /// Euclidean length.
  double length() const { return std::sqrt(x * x + y * y); }
  /// Squared length.
  constexpr double length_squared() const { return x * x + y * y; }
  /// Distance to another point.
  double distance_to(Vec2 o) const { return (o - *this).length(); }
  /// Dot product.
  constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
  /// The vector turned by an angle in radians (clockwise on a y-down screen).
  Vec2 rotated(double a) const {
    double c = std::cos(a), s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
  }
  /// The same direction with length 1, or zero for the zero vector.
  Vec2 normalized() const {
    double l = length();
    return l > 0.0 ? Vec2{x / l, y / l} : Vec2{};
  }
  /// Angle of the vector in radians (atan2(y, x)).
  double angle() const { return std::atan2(y, x); }
};

/// A colour with red, green, blue and alpha from 0 to 1 (straight alpha).
struct Color {
  double r = 1.0;
  double g = 1.0;
  double b = 1.0;
  double a = 1.0;

  constexpr Color() = default;
  constexpr Color(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}

  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(double s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const Color&) const = default;

  /// The same colour with another alpha.
  constexpr Color with_alpha(double alpha) const { return {r, g, b, alpha}; }
  /// Builds a colour from 0..255 channels.
  static constexpr Color from_rgba8(int r, int g, int b, int a = 255) {
    return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
  }
};

/// An axis-aligned rectangle: position of the top-left corner and size.
struct Rect2 {
  Vec2 position;
  Vec2 size;

  constexpr Rect2() = default;
  constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
  constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}

  /// Bottom-right corner.
  constexpr Vec2 end() const { return position + size; }
  /// Centre point.
  constexpr Vec2 center() const { return position + size * 0.5; }
  /// Whether the point lies inside (edges of the start side included).
  constexpr bool has_point(Vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
           p.y < position.y + size.y;
  }
  /// Whether two rectangles overlap.
  constexpr bool intersects(const Rect2& o) const {
    return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
           position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
  }
  /// The overlap of two rectangles (empty size when they do not overlap).
  constexpr Rect2 intersection(const Rect2& o) const {
    double x0 = std::max(position.x, o.position.x), y0 = std::max(position.y, o.position.y);
    double x1 = std::min(end().x, o.end().x), y1 = std::min(end().y, o.end().y);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0, 0.0};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  constexpr bool operator==(const Rect2&) const = default;
};

/// A 2-D affine transform: columns x, y (basis) and origin.
struct Transform2D {
  Vec2 x{1.0, 0.0};
  Vec2 y{0.0, 1.0};
  Vec2 origin;

  constexpr Transform2D() = default;
  constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 o) : x(x_), y(y_), origin(o) {}

  /// Builds translation * rotation * scale.
  static Transform2D from_trs(Vec2 pos, double rot, Vec2 scale) {
    double c = std::cos(rot), s = std::sin(rot);
    return {Vec2{c, s} * scale.x, Vec2{-s, c} * scale.y, pos};
  }
  /// Maps a point.
  constexpr Vec2 xform(Vec2 p) const { return origin + x * p.x + y * p.y; }
  /// Maps a direction (no translation).
  constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
  /// Composition: (this * o).xform(p) == this->xform(o.xform(p)).
  constexpr Transform2D operator*(const Transform2D& o) const {
    return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
  }
  /// The inverse transform (assumes a non-degenerate basis).
  constexpr Transform2D affine_inverse() const {
    double det = x.x * y.y - y.x * x.y;
    double id = 1.0 / det;
    Vec2 ix{y.y * id, -x.y * id};
    Vec2 iy{-y.x * id, x.x * id};
    Transform2D inv{ix, iy, {}};
    inv.origin = -inv.basis_xform(origin);
    return inv;
  }
  /// Rotation angle of the x basis.
  double rotation() const { return std::atan2(x.y, x.x); }
  /// Scale per axis (y negative when the basis is mirrored).
  Vec2 scale() const {
    double det = x.x * y.y - y.x * x.y;
    return {x.length(), det < 0 ? -y.length() : y.length()};
  }
};

}  // namespace engine
