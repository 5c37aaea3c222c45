# Install layout and the Debian packages. `cmake --install` puts the game where a Linux desktop expects it:
#   bin/village                                   the game
#   bin/village_collector                         the loopback collector for tests (component "tools")
#   lib/village/libvillage_video.so               the video encoder, loaded by `village record` only
#   share/games/village/                          the assets (found from the executable's own path), the baked
#                                                 navigation meshes and the listing's screenshots
#   share/applications/village.desktop            the menu entry, with its icons in share/icons/hicolor
#   share/metainfo/<id>.metainfo.xml              the software centres' listing
#   share/doc/village/                            copyright, changelog (and the bundled fonts' licences)
#   share/man/man6/, share/man/man1/              the manual pages, made from the programs' --help
# The package preset puts the game in games/ instead of bin/ (/usr/games, where Debian keeps games), leaves the
# bundled fonts out for Debian's font packages, and makes two packages: `village` (the game) and `village-tools`
# (the collector, in /usr/bin, with the HTTP server library it needs).

option(VILLAGE_SYSTEM_FONTS "Install no copy of the fonts: the game reads the system's font packages' files" OFF)
option(VILLAGE_SCREENSHOTS "Take the software centres' screenshots from the built game (needs OpenGL ES)" OFF)
set(VILLAGE_APP_ID "org.example.village" CACHE STRING "AppStream id of the game (reverse domain name)")
set(VILLAGE_SCREENSHOT_URL "https://village.example.org/screenshots/${PROJECT_VERSION}"
    CACHE STRING "Web folder where the listing's screenshots are published (the package ships them too)")
set(VILLAGE_PACKAGE_MAINTAINER "Village developers <village@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

# Dates of generated files: the release's time, never the build's, so that two builds give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VILLAGE_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE VILLAGE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT VILLAGE_SOURCE_DATE_EPOCH)
    set(VILLAGE_SOURCE_DATE_EPOCH 0)
  endif()
endif()

if(CMAKE_INSTALL_BINDIR STREQUAL "games")
  set(VILLAGE_TOOLS_BINDIR bin)  # a developer's tool, not a game
else()
  set(VILLAGE_TOOLS_BINDIR ${CMAKE_INSTALL_BINDIR})
endif()
set(VILLAGE_GAME_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/village)
set(VILLAGE_TOOLS_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/village-tools)
set(generated ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${generated})

install(TARGETS village RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(TARGETS village_collector RUNTIME DESTINATION ${VILLAGE_TOOLS_BINDIR} COMPONENT tools)
# The video encoder module of `village record`, found from the executable's own path.
install(TARGETS village_video LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/village COMPONENT game)
if(VILLAGE_SHARED_CORE)
  # The shared core's layers are the game's private libraries: in their own folder, found through the executables'
  # RPATH.
  list(TRANSFORM VILLAGE_CORE_LAYERS PREPEND village_ OUTPUT_VARIABLE core_libraries)
  install(TARGETS ${core_libraries} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/village COMPONENT game)
  # Each layer finds the layers below it beside itself.
  set_target_properties(${core_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  file(RELATIVE_PATH lib_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR}/village)
  file(RELATIVE_PATH lib_from_tools_bin /prefix/${VILLAGE_TOOLS_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR}/village)
  set_target_properties(village PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
  set_target_properties(village_collector PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_tools_bin}")
endif()

# The assets; the fonts stay out when the system's font packages provide them.
set(font_rules)
if(VILLAGE_SYSTEM_FONTS)
  set(font_rules PATTERN "fonts" EXCLUDE)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${VILLAGE_INSTALL_ASSETSDIR} COMPONENT game
        PATTERN "*-LICENSE.txt" EXCLUDE ${font_rules})
if(NOT VILLAGE_SYSTEM_FONTS)
  file(GLOB VILLAGE_FONT_LICENCES ${CMAKE_SOURCE_DIR}/assets/fonts/*-LICENSE.txt)
  install(FILES ${VILLAGE_FONT_LICENCES} DESTINATION ${VILLAGE_GAME_DOCDIR} COMPONENT game)
endif()
# The navigation meshes the build baked ahead (first start, usual level-ups), read from the assets' folder.
install(DIRECTORY ${CMAKE_BINARY_DIR}/navcache/ DESTINATION ${VILLAGE_INSTALL_ASSETSDIR}/navcache COMPONENT game
        FILES_MATCHING PATTERN "navmesh-*.bin")

# The application icon, drawn by the sprite tool at every size a desktop asks for, and as SVG.
set(icon_sizes 32 48 64 128 256)
set(icon_files)
foreach(size ${icon_sizes})
  list(APPEND icon_files ${generated}/icons/hicolor/${size}x${size}/apps/village.png)
endforeach()
list(APPEND icon_files ${generated}/icons/hicolor/scalable/apps/village.svg)
add_custom_command(OUTPUT ${icon_files} COMMAND make_sprites --icons ${generated}/icons DEPENDS make_sprites
                   COMMENT "Drawing the application icon" VERBATIM)
add_custom_target(village_icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${generated}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/village.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)

# Manual pages from the programs' own --help (help2man), one per subcommand.
if(VILLAGE_DPKG_BUILDFLAGS)
  find_program(HELP2MAN_PROGRAM help2man REQUIRED)  # the packages must have their manual pages
else()
  find_program(HELP2MAN_PROGRAM help2man)
endif()
if(HELP2MAN_PROGRAM)
  add_custom_command(OUTPUT ${generated}/man/village.6.gz ${generated}/man/village_collector.1.gz
                     COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${VILLAGE_SOURCE_DATE_EPOCH}
                             ${CMAKE_SOURCE_DIR}/packaging/make_man_pages.sh $<TARGET_FILE:village>
                             $<TARGET_FILE:village_collector> ${PROJECT_VERSION} ${generated}/man
                     DEPENDS village village_collector ${CMAKE_SOURCE_DIR}/packaging/make_man_pages.sh
                     COMMENT "Writing the manual pages from --help" VERBATIM)
  add_custom_target(village_man_pages ALL DEPENDS ${generated}/man/village.6.gz)
  install(DIRECTORY ${generated}/man/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game
          FILES_MATCHING PATTERN "*.6.gz")
  install(FILES ${generated}/man/village_collector.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
else()
  message(STATUS "help2man not found: no manual pages (scripts/bootstrap installs it)")
endif()

# The listing's screenshots, taken from the built game on the fixed clock (the same pictures every build).
set(VILLAGE_METAINFO_SCREENSHOTS "")
if(VILLAGE_SCREENSHOTS)
  set(shots ${generated}/screenshots)
  set(demo ${CMAKE_SOURCE_DIR}/tests/fixtures/village/demo_timeline.json)
  add_custom_command(OUTPUT ${shots}/village-play.png ${shots}/village-start.png
                     COMMAND ${CMAKE_COMMAND} -E rm -rf ${shots}
                     COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                             $<TARGET_FILE:village> --headless --quiet --frames 400 --input ${demo} --lang en
                             --data-dir ${shots}/run-play --screenshot ${shots}/village-play.png
                     COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                             $<TARGET_FILE:village> --headless --quiet --frames 60 --lang ja
                             --data-dir ${shots}/run-start --screenshot ${shots}/village-start.png
                     COMMAND ${CMAKE_COMMAND} -E rm -rf ${shots}/run-play ${shots}/run-start
                     DEPENDS village ${demo} ${VILLAGE_SCENE_ASSETS}
                     COMMENT "Taking the listing's screenshots from the game" VERBATIM)
  add_custom_target(village_screenshots ALL DEPENDS ${shots}/village-play.png ${shots}/village-start.png)
  install(FILES ${shots}/village-play.png ${shots}/village-start.png
          DESTINATION ${VILLAGE_INSTALL_ASSETSDIR}/screenshots COMPONENT game)
  string(CONCAT VILLAGE_METAINFO_SCREENSHOTS
         "  <screenshots>\n"
         "    <screenshot type=\"default\">\n"
         "      <caption>Paying resources into a price board beside the plaza</caption>\n"
         "      <image type=\"source\" width=\"540\" height=\"960\">${VILLAGE_SCREENSHOT_URL}/village-play.png</image>\n"
         "    </screenshot>\n"
         "    <screenshot>\n"
         "      <caption>The first minute, in Japanese: the hand shows how to drag the joystick</caption>\n"
         "      <image type=\"source\" width=\"540\" height=\"960\">${VILLAGE_SCREENSHOT_URL}/village-start.png</image>\n"
         "    </screenshot>\n"
         "  </screenshots>\n")
endif()

# The AppStream listing; its releases come from the changelog.
include(${CMAKE_SOURCE_DIR}/packaging/changelog_releases.cmake)
village_changelog_releases(${CMAKE_SOURCE_DIR}/packaging/changelog VILLAGE_METAINFO_RELEASES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
configure_file(${CMAKE_SOURCE_DIR}/packaging/village.metainfo.xml.in ${generated}/${VILLAGE_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${generated}/${VILLAGE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)

# Copyright and changelog in each package's doc folder; the changelog compressed as Debian keeps it (-n: no
# time stamp, the same bytes every time).
find_program(GZIP_PROGRAM gzip REQUIRED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
execute_process(COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${generated}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
foreach(component game tools)
  if(component STREQUAL "game")
    set(docdir ${VILLAGE_GAME_DOCDIR})
  else()
    set(docdir ${VILLAGE_TOOLS_DOCDIR})
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${generated}/changelog.gz DESTINATION ${docdir}
          COMPONENT ${component})
endforeach()

# The Debian packages (make package): one per component.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game tools)
set(CPACK_PACKAGE_NAME village)
set(CPACK_PACKAGE_VENDOR "Village developers")
set(CPACK_PACKAGE_CONTACT "${VILLAGE_PACKAGE_MAINTAINER}")
# Each package's synopsis is the first line of its own description: CPack puts the shared summary in front unless
# the summary is its own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The runtime libraries' packages, computed by dpkg-shlibdeps from what the executables link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME village)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
string(CONCAT CPACK_DEBIAN_GAME_DESCRIPTION
    "casual game of rebuilding a small village\n"
    "A single-player 3D casual game set in a small village. Steer a character\n"
    "with a joystick (mouse, touch or the keyboard), smash old houses, collect\n"
    "the resources that spill out and pay them into land chunks and craft tasks\n"
    "that rebuild the village, while racoons, horses and a bear roam about.\n"
    "Progress is kept between runs.")
# SDL2 and libcurl are loaded when first needed (not linked), so dpkg-shlibdeps cannot see them; the fonts are
# read from Debian's font packages.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libsdl2-2.0-0, libcurl4")
if(VILLAGE_SYSTEM_FONTS)
  string(APPEND CPACK_DEBIAN_GAME_PACKAGE_DEPENDS ", fonts-dejavu-core, fonts-vlgothic")
endif()
# `village balance` draws its pictures with python3-matplotlib (share/games/village/tools/balance_plots.py); the
# game and the balance's tables run without it.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "python3-matplotlib")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME village-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
string(CONCAT CPACK_DEBIAN_TOOLS_DESCRIPTION
    "test tools of the village game\n"
    "village_collector, a loopback collector that receives the attribution\n"
    "items the village game sends when pointed at it, stores each once and can\n"
    "fail, delay or refuse chosen requests: for testing the game's delivery.")
include(CPack)
