// GlContext: the context counter.
#include "engine/render/gl_context.h"

namespace engine {

namespace {
uint64_t g_generation = 1;
}  // namespace

uint64_t GlContext::generation() { return g_generation; }

void GlContext::changed() { ++g_generation; }

}  // namespace engine
