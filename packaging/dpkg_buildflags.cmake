# The Debian package is built with the flags Debian builds its packages with (dpkg-buildflags, all hardening
# on: stack protector, fortified functions, read-only relocations bound at start, PIE), so that lintian's
# hardening checks pass. The package preset turns this on; other builds keep their own flags.
option(VILLAGE_DPKG_BUILDFLAGS "Compile and link with the flags of dpkg-buildflags (hardening)" OFF)
if(NOT VILLAGE_DPKG_BUILDFLAGS)
  return()
endif()
find_program(DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags REQUIRED)
function(village_dpkg_buildflag flag out)
  # From the source folder: its -ffile-prefix-map then maps the source tree's path to ".".
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS_PROGRAM} --get ${flag}
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
village_dpkg_buildflag(CPPFLAGS cppflags)
village_dpkg_buildflag(CFLAGS cflags)
village_dpkg_buildflag(CXXFLAGS cxxflags)
village_dpkg_buildflag(LDFLAGS ldflags)
# Without -g: the packages ship no debug symbols, and debug information names the build folder, which would
# change the executables' build ids from one build folder to another.
foreach(flags cflags cxxflags)
  string(REGEX REPLACE "(^| )-g( |$)" " " ${flags} "${${flags}}")
endforeach()
set(CMAKE_C_FLAGS "${CMAKE_C_FLAGS} ${cppflags} ${cflags}")
set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} ${cppflags} ${cxxflags}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS "${CMAKE_${kind}_LINKER_FLAGS} ${ldflags}")
endforeach()
message(STATUS "dpkg-buildflags: ${cppflags} ${cxxflags} | ${ldflags}")
