// The size of the view that scenes lay themselves out for.
#pragma once

#include "engine/core/math.h"

namespace game {

/// The viewport in pixels: the renderer's last frame, else the window's drawing surface, else
/// the project's window size.
engine::Vec2 view_size();

}  // namespace game
