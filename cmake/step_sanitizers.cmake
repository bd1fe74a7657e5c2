# Sanitizer builds (the asan preset, the fuzz targets): every program that links the engine also
# compiles tests/sanitizers/sanitizer_runtime.cpp, which keeps loaded libraries loaded until exit
# and names the system library whose lifetime allocations the leak check must not count.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address" AND NOT EMSCRIPTEN)
  target_sources(engine INTERFACE ${CMAKE_SOURCE_DIR}/tests/sanitizers/sanitizer_runtime.cpp)
endif()
