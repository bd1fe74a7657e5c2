// ContactTally: per-other counting of touching shape pairs.
#include "engine/physics/contact_tally.h"

namespace engine {

bool ContactTally::begin(uint64_t other, size_t limit) {
  Entry& e = _entries[other];
  if (++e.pairs > 1) return false;
  if (_reported >= limit) return false;
  e.reported = true;
  ++_reported;
  return true;
}

bool ContactTally::end(uint64_t other) {
  auto it = _entries.find(other);
  if (it == _entries.end()) return false;  // began before reporting was on
  if (--it->second.pairs > 0) return false;
  bool reported = it->second.reported;
  if (reported) --_reported;
  _entries.erase(it);
  return reported;
}

void ContactTally::clear() {
  _entries.clear();
  _reported = 0;
}

}  // namespace engine
