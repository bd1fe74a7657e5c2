// ContactTally: which bodies an object touches, counted per pair of touching shapes, so that a
// body reports its first touch once and its leaving once, however many shapes meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

/// Counts touching shape pairs per other object and decides which changes are reported.
class ContactTally {
 public:
  /// A shape pair with `other` began touching; true when that is a new, reported contact.
  /// At most `limit` others are reported at a time; later ones stay silent until they leave.
  bool begin(uint64_t other, size_t limit);
  /// A shape pair with `other` stopped touching; true when a reported contact has ended.
  bool end(uint64_t other);
  /// Forgets everything (the object left the world or stopped reporting).
  void clear();
  /// Number of others touched now.
  size_t touching() const { return _entries.size(); }

 private:
  struct Entry {
    int pairs = 0;
    bool reported = false;
  };
  std::unordered_map<uint64_t, Entry> _entries;
  size_t _reported = 0;
};

}  // namespace engine
