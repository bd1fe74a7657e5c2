// The awaiters of coroutine sequences hand their coroutine to the current scene tree.
#include "engine/core/task.h"

#include "engine/core/scene_tree.h"

namespace engine {

void WaitAwaiter::await_suspend(Task::Handle h) const {
  SceneTree::current()->_schedule_wait(seconds, mode, h);
}

void NextFrameAwaiter::await_suspend(Task::Handle h) const {
  SceneTree::current()->_schedule_next(physics, h);
}

}  // namespace engine
