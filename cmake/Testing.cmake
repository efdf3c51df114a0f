# GoogleTest from its sources (Debian's googletest package; -DTRAILCAST_GOOGLETEST_DIR names
# others), built with whichever compiler this tree uses.
find_path(TRAILCAST_GOOGLETEST_DIR googletest/CMakeLists.txt
  PATHS /usr/src/googletest /usr/local/src/googletest /usr/share/googletest
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${TRAILCAST_GOOGLETEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Code we do not own keeps its warnings but never fails our build over them: GCC 12 at -O3 warns
# inside GoogleTest.
foreach(target gtest gtest_main gmock gmock_main)
  get_target_property(options ${target} COMPILE_OPTIONS)
  list(REMOVE_ITEM options -Werror)
  set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
endforeach()

# trailcast_add_test(NAME SOURCES... LIBS libs...)
# One test executable is one CTest test: under Wine each start costs, so no per-case discovery.
function(trailcast_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TRAILCAST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
