# Installing the suite (cmake --install build --prefix PREFIX) and its Debian package
# (cpack -G DEB in the build folder). Each program gets:
#   bin/<program>                                   the program
#   share/arcade-suite/<program>/                   its resources; the program changes there when
#                                                   started elsewhere (framework/data_dir.h)
#   share/applications/arcade-suite-<program>.desktop   its menu entry (category Game)
#   share/icons/hicolor/<size>/apps/arcade-suite-<program>.png   its icon, 48, 128 and 256 px
# The programs and their menu sentences come from docs/programs.txt, which ./play reads too.

file(READ ${PROJECT_SOURCE_DIR}/docs/programs.txt programs_text)
# The sentences hold semicolons, which would split a CMake list: carry them as another character.
string(ASCII 31 sep)
string(REPLACE ";" "${sep}" programs_text "${programs_text}")
string(REPLACE "\n" ";" program_lines "${programs_text}")

set(SUITE_INSTALLED_PROGRAMS "")
foreach(line IN LISTS program_lines)
  if(NOT line MATCHES "^([a-z0-9_]+) (.+)$")
    continue()
  endif()
  set(program ${CMAKE_MATCH_1})
  string(REPLACE "${sep}" ";" ENTRY_COMMENT "${CMAKE_MATCH_2}")
  list(APPEND SUITE_INSTALLED_PROGRAMS ${program})

  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The art pack's folders only; its manifest (what the generator last wrote) stays behind.
  install(DIRECTORY ${SUITE_RUN_DIR}/${program}/res ${SUITE_RUN_DIR}/${program}/image_data
    ${SUITE_RUN_DIR}/${program}/audio DESTINATION ${SUITE_DATA_DIR}/${program} OPTIONAL)

  # The entry is written in two steps: its text now, the program's path at install time, when
  # the prefix is known (cmake --install --prefix, or /usr inside the package).
  string(SUBSTRING ${program} 0 1 first)
  string(SUBSTRING ${program} 1 -1 rest)
  string(TOUPPER ${first} first)
  set(ENTRY_NAME "${first}${rest}")
  set(ENTRY_ICON arcade-suite-${program})
  set(ENTRY_EXEC "@ENTRY_EXEC@")
  set(entry ${CMAKE_BINARY_DIR}/desktop/arcade-suite-${program}.desktop.in)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.desktop.in ${entry} @ONLY)
  # Each install writes its own copy (keyed by where it goes), so that an install and a package
  # made at the same time do not overwrite each other's entry.
  install(CODE "
    set(ENTRY_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
    if(ENTRY_EXEC MATCHES \" \")
      set(ENTRY_EXEC \"\\\"\${ENTRY_EXEC}\\\"\")  # the Exec key quotes a path with spaces
    endif()
    string(MD5 destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(written \"${CMAKE_BINARY_DIR}/desktop/\${destination}/arcade-suite-${program}.desktop\")
    configure_file(\"${entry}\" \"\${written}\" @ONLY)
    file(INSTALL \"\${written}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  ")
endforeach()

install(DIRECTORY ${SUITE_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package. dpkg-shlibdeps finds the shared libraries' packages; Mesa's drivers are
# loaded at run time (no link records them), so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME arcade-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Arcade suite developers <arcade-suite@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seven small arcade game prototypes")
set(CPACK_PACKAGE_DESCRIPTION
  "gloopspire, coilspire, primordia, bellyburst, shovehall, puffquake and petalrise: one-idea arcade games played with the mouse (puffquake with the microphone), each with its own menu entry.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the software GL driver, and the sound
# stack's libraries that the audio layer opens on first use (shared_library.h).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, libsdl2-2.0-0, libsndfile1")
set(CPACK_STRIP_FILES ON)
include(CPack)
