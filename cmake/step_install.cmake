# Install rules: `cmake --install build/release --prefix PREFIX` lays the game out in the usual
# places: the program in PREFIX/bin, its data in PREFIX/share/wimmelpottz (assets with the font,
# prefab data, scenes, shaders, the licence, and the build's imported rasters with the licence
# data beside them), a desktop entry in share/applications and the icon in the hicolor theme.
# The game finds its data from where it runs: next to itself first, then PREFIX/share/wimmelpottz.
if(EMSCRIPTEN)
  return()  # the web build is a page, packaged by tools/web/build.sh
endif()

include(GNUInstallDirs)

# The program looks exactly here, beside the folder that holds it, so the name is not a setting.
set(WIMMEL_INSTALL_DATA_DIR share/wimmelpottz)

install(TARGETS wimmelpottz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/scenes
                  ${CMAKE_SOURCE_DIR}/shaders
        DESTINATION ${WIMMEL_INSTALL_DATA_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${WIMMEL_INSTALL_DATA_DIR})
# The rasters the import step made, and the licence data (imported/licenses.json); the test
# fixtures' rasters stay in the build.
install(DIRECTORY ${CMAKE_BINARY_DIR}/imported/ DESTINATION ${WIMMEL_INSTALL_DATA_DIR}/imported
        PATTERN tests EXCLUDE)

# The desktop entry names the program by its full path, which is known only when installing
# (`--prefix` may differ from the configured prefix); DESTDIR staging keeps the final path.
set(_wimmel_desktop_in ${CMAKE_SOURCE_DIR}/packaging/wimmelpottz.desktop.in)
set(_wimmel_desktop ${CMAKE_BINARY_DIR}/packaging/wimmelpottz.desktop)
install(CODE "
  file(READ \"${_wimmel_desktop_in}\" _entry)
  string(REPLACE \"@WIMMEL_EXEC@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/wimmelpottz\" _entry \"\${_entry}\")
  file(WRITE \"${_wimmel_desktop}\" \"\${_entry}\")
")
install(FILES ${_wimmel_desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: the scalable drawing and its renders (tools/art/icon/make_icon.py makes them).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/wimmelpottz.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}/wimmelpottz.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
