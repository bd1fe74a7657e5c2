// Sanitizer builds only: settings that every test program and the game share, so that the
// address and leak checks report our faults and not those of the system's graphics stack.
//
// The GL stack that SDL loads (libEGL, Mesa's EGL vendor library and its software rasteriser)
// keeps its dispatch tables in allocations that only its own globals point to. SDL_Quit and
// eglTerminate unload those libraries again, their globals vanish and the leak check, which runs
// at exit, would count a few hundred blocks with no symbols on their stacks. In these builds a
// library, once loaded, stays loaded until exit (as the libraries that the programs link do):
// the driver's blocks stay reachable, and every stack that remains has its symbols.
#include <dlfcn.h>

// Replaces the C library's dlclose for the whole process (the program's own definition comes
// first in symbol lookup). Unloading is only ever an optimisation, so skipping it is safe.
extern "C" int dlclose(void* handle) {
  (void)handle;
  return 0;
}

// Read by the leak checker at start. fontconfig holds its configuration for the whole run and
// frees it only on FcFini, which nothing may call while another font could still be looked up.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

// Stacks on every report, and a failure exit on the first undefined behaviour.
extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}
