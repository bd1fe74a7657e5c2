# Fuzz targets (libFuzzer). With -DWIMMEL_FUZZ=ON and clang, every tests/fuzz/fuzz_*.cpp becomes
# a program of its own that feeds generated inputs to one of the game's readers under the
# address and undefined-behaviour checks; the whole build is instrumented, so the coverage that
# guides the fuzzer reaches into the engine and the game. tests/fuzz/run.sh configures, builds
# and runs them. Every other build with tests makes `fuzz_replay`, which runs the same targets
# over the committed seeds and every input that once broke a reader (ctest: fuzz_replay.*).
option(WIMMEL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
list(FILTER FUZZ_SOURCES EXCLUDE REGEX "fuzz_support\\.cpp$")
set(_fuzz_support ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_support.cpp)

if(WIMMEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "WIMMEL_FUZZ needs clang (libFuzzer); no fuzz targets are built")
  else()
    # The flags apply to every target of the directory (CMake reads them at its end). clang 14
    # cannot emit the function-type check's prologue for split coroutines with coverage on
    # ("Cannot represent a difference across sections"), so that one check stays off.
    string(APPEND CMAKE_C_FLAGS " -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer")
    string(APPEND CMAKE_CXX_FLAGS " -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer"
                                  " -fno-sanitize-recover=undefined -fno-sanitize=function")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
    foreach(src ${FUZZ_SOURCES})
      get_filename_component(name ${src} NAME_WE)
      add_executable(${name} ${src} ${_fuzz_support})
      target_link_libraries(${name} PRIVATE game)
      target_link_options(${name} PRIVATE -fsanitize=fuzzer)
      target_compile_definitions(${name} PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}")
      add_dependencies(${name} import_images)
    endforeach()
  endif()
elseif(WIMMEL_BUILD_TESTS AND FUZZ_SOURCES AND NOT EMSCRIPTEN)
  add_executable(fuzz_replay ${FUZZ_SOURCES} ${_fuzz_support})
  target_link_libraries(fuzz_replay PRIVATE game)
  target_compile_definitions(fuzz_replay PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}" WIMMEL_FUZZ_REPLAY)
  add_dependencies(fuzz_replay import_images)
  # Tests can only be added once testing is on, at the end of the directory.
  function(wimmel_fuzz_replay_tests)
    foreach(src ${FUZZ_SOURCES})
      get_filename_component(name ${src} NAME_WE)
      string(REGEX REPLACE "^fuzz_" "" target ${name})
      set(inputs)
      foreach(kind seeds regressions)
        if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/fuzz/${kind}/${target})
          list(APPEND inputs tests/fuzz/${kind}/${target})
        endif()
      endforeach()
      if(inputs)
        add_test(NAME fuzz_replay.${target} COMMAND fuzz_replay ${target} ${inputs}
                 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
        set_tests_properties(fuzz_replay.${target} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
      endif()
    endforeach()
  endfunction()
  cmake_language(DEFER CALL wimmel_fuzz_replay_tests)
endif()
