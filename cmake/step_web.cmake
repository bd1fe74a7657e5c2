# The browser test of the web build, registered with the native test suite. It runs only when
# asked for (WIMMEL_WEB=1) or when a web build exists (build/web/); otherwise it reports itself
# skipped, so `./test` is as fast as before. It runs alone: the web build it starts uses every core.
if(WIMMEL_BUILD_TESTS AND NOT EMSCRIPTEN)
  add_test(NAME web.browser COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/run.sh
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(web.browser PROPERTIES
    SKIP_RETURN_CODE 77 RUN_SERIAL TRUE TIMEOUT 3600 LABELS web)
endif()
