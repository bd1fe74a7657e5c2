# The platform layer's own libraries. Xlib, where it exists (never in the web build): the window
# is put up in its starting colour through it before the GL driver loads, and a software driver
# shows frames by the rectangles that changed through GLX, looked up in SDL's GL library (dl).
if(NOT EMSCRIPTEN)
  find_package(X11 QUIET)
  if(X11_FOUND)
    target_link_libraries(engine PUBLIC X11::X11 ${CMAKE_DL_LIBS})
    target_compile_definitions(engine PRIVATE WIMMEL_HAVE_X11=1)
  endif()
endif()
