# The sound layer's libraries: OpenAL Soft on the desktop, Emscripten's OpenAL in a web page;
# stb_vorbis (Debian's libstb-dev, /usr/include/stb) is compiled inside the layer itself.
if(EMSCRIPTEN)
  target_link_libraries(engine PUBLIC openal)  # Emscripten's own OpenAL on Web Audio
else()
  find_package(OpenAL REQUIRED)
  target_link_libraries(engine PUBLIC OpenAL::OpenAL)
endif()
find_path(STB_VORBIS_INCLUDE_DIR NAMES stb/stb_vorbis.h stb_vorbis.h PATHS /usr/include REQUIRED)

# The recording check: a small program plays a scripted sequence through OpenAL Soft's
# wave-writer backend and a script measures the recorded levels with sox. It needs the game
# library and the test switch, both defined later in the top-level file, so it is added at the
# end of the configuration.
function(wimmel_add_audio_recording_check)
  if(NOT WIMMEL_BUILD_TESTS OR EMSCRIPTEN)
    return()
  endif()
  add_executable(audio_recording tests/audio/record_sequence.cpp)
  target_link_libraries(audio_recording PRIVATE game)
  add_test(NAME audio.recording
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/audio/check_recording.sh
                   $<TARGET_FILE:audio_recording>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # It runs in real time: alone, so a busy machine does not shift where the levels change.
  set_tests_properties(audio.recording PROPERTIES RUN_SERIAL TRUE TIMEOUT 60)
endfunction()
cmake_language(DEFER CALL wimmel_add_audio_recording_check)
