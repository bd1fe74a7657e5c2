// The harness input file: timed events, one per line, fed in as if a player made them.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

/// One event of an input file with its game time.
struct TimedInput {
  double time = 0.0;
  InputEvent event;
};

/// The result of reading an input file.
struct InputScript {
  std::vector<TimedInput> events;  // sorted by time, file order kept for equal times
  std::vector<std::string> errors; // one message per line that could not be read
};

/// Parses the text of an input file. Lines: `<seconds> <kind> <args>` with kinds
/// `action NAME down|up`, `key NAME down|up`, `mouse X Y down|up|move [BUTTON]`,
/// `touch X Y down|up|move`, `gamepad BUTTON down|up [PAD]`, `axis AXIS VALUE [PAD]` (PAD: the
/// pad's number, 0 when left out).
/// Empty lines and lines starting with '#' are skipped.
InputScript parse_input_script(const std::string& text);

/// Reads and parses an input file; a missing file is one error.
InputScript load_input_script(const std::string& path);

}  // namespace engine
