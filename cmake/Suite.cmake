# Helpers shared by the programs and the tests.

# suite_program(<name> SOURCES ... [LIBS ...])
# Builds a program into build/run/<name>/ and makes it wait for the art pack. Linked
# --as-needed: the libraries the framework opens on first use (the sound stack's) are not loaded
# before main, on the way to the first frame.
function(suite_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS;DEFINES" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_link_options(${name} PRIVATE LINKER:--as-needed)
  target_compile_definitions(${name} PRIVATE ${P_DEFINES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_RUN_DIR}/${name})
  if(TARGET artpack)
    add_dependencies(${name} artpack)
  endif()
endfunction()

# suite_unit_test(<name> SOURCES ... [LIBS ...])
# A GoogleTest binary whose cases ctest lists one by one, labelled "unit".
# GL_IN_PROCESS: the test opens a Mesa context in its own process. Mesa's software driver keeps
# memory that LeakSanitizer reports once the driver is unloaded (no suppression can name it then),
# so such binaries run without the leak check in the sanitizer build; programs started by the e2e
# harness keep it, with the driver preloaded.
# RESOURCE_LOCK: the name of something its cases share (a folder), so ctest runs them one at a time.
function(suite_unit_test name)
  cmake_parse_arguments(T "GL_IN_PROCESS" "WORKING_DIRECTORY;RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  set(env "")
  if(T_GL_IN_PROCESS AND SUITE_SANITIZE)
    set(env ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  set(lock "")
  if(T_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
    PROPERTIES LABELS "${T_LABELS}" ${env} ${lock} DISCOVERY_TIMEOUT 60)
endfunction()

# suite_add_folders(<folder> ...)
# add_subdirectory for each folder of the list, failing the configuration when one is missing:
# a folder named in a list must exist. Add a program's folder as one more line of its list.
function(suite_add_folders)
  foreach(folder ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt is missing")
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()
