# Install layout and the Debian package. `cmake --install` puts the game where a Linux desktop expects it:
#   bin/village, bin/village_collector           the game and its loopback collector
#   lib/village/libvillage_video.so               the video encoder, loaded by `village record` only
#   share/village/                                the assets (found from the executable's own path)
#   share/applications/village.desktop            the menu entry, with its icon in share/icons/hicolor
#   share/doc/village/                            copyright, changelog and the shipped fonts' licences
#   share/man/man6/                               the manual pages
# The package's preset puts the executables in games/ instead of bin/ (/usr/games, where Debian keeps games); the
# assets stay in share/village, which the game finds from either.

install(TARGETS village village_collector RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The video encoder module of `village record`, found from the executable's own path.
install(TARGETS village_video LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/village)
if(VILLAGE_SHARED_CORE)
  # The shared core's layers are the game's private libraries: in their own folder, found through the executables'
  # RPATH.
  list(TRANSFORM VILLAGE_CORE_LAYERS PREPEND village_ OUTPUT_VARIABLE core_libraries)
  install(TARGETS ${core_libraries} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/village)
  # Each layer finds the layers below it beside itself.
  set_target_properties(${core_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  file(RELATIVE_PATH lib_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR}/village)
  set_target_properties(village village_collector PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
endif()

file(GLOB VILLAGE_FONT_LICENCES ${CMAKE_SOURCE_DIR}/assets/fonts/*-LICENSE.txt)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/village
        PATTERN "*-LICENSE.txt" EXCLUDE)
# The navigation meshes the build baked ahead (first start, usual level-ups), read from the assets' folder.
install(DIRECTORY ${CMAKE_BINARY_DIR}/navcache/ DESTINATION ${CMAKE_INSTALL_DATADIR}/village/navcache
        FILES_MATCHING PATTERN "navmesh-*.bin")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${VILLAGE_FONT_LICENCES} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/village.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/village.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# Manual pages and the changelog, compressed as Debian keeps them (-n: no time stamp, the same bytes every time).
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(doc village.6 village_collector.6 changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${doc})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
  execute_process(COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/packaging/${doc}
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/packaging/${doc}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/village.6.gz ${CMAKE_BINARY_DIR}/packaging/village_collector.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(VILLAGE_PACKAGE_MAINTAINER "Village developers <village@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME village)
set(CPACK_PACKAGE_VENDOR "Village developers")
set(CPACK_PACKAGE_CONTACT "${VILLAGE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual game of rebuilding a small village")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A single-player 3D casual game set in a small village. Steer a character\n"
    "with a joystick, smash old houses, collect the resources that spill out\n"
    "and pay them into land chunks and craft tasks that rebuild the village,\n"
    "while racoons, horses and a bear roam about. Progress is kept between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The runtime libraries' packages, computed by dpkg-shlibdeps from what the executables link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2 and libcurl are loaded when first needed (not linked), so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libcurl4")
# `village balance` draws its pictures with python3-matplotlib (share/village/tools/balance_plots.py); the game
# and the balance's tables run without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-matplotlib")
include(CPack)
