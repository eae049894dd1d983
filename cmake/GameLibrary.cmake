# Our static libraries are linked whole into programs and tests, so that resource templates registered
# by static objects in a .cpp are never dropped by the linker. Libraries link each other as usual.

# The project's own static libraries reachable from the given targets.
function(_game_own_libraries out)
  set(seen)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue dep)
    if(NOT TARGET ${dep} OR dep IN_LIST seen)
      continue()
    endif()
    get_target_property(kind ${dep} TYPE)
    get_target_property(imported ${dep} IMPORTED)
    if(NOT kind STREQUAL "STATIC_LIBRARY" OR imported)
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(links ${dep} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# game_library(name SOURCES... [DEPS libs...]): one static library per folder.
function(game_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# game_program(name SOURCES... DEPS libs...): a program.
function(game_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  _game_own_libraries(own ${ARG_DEPS})
  set(files)
  foreach(lib IN LISTS own)
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  if(files)
    target_link_options(${name} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  endif()
endfunction()

# game_test(name SOURCES... DEPS libs...): a GoogleTest program registered with ctest.
# TEST_FILTER: the gtest filter of the tests ctest runs (default: all).
function(game_test name)
  cmake_parse_arguments(ARG "" "TEST_FILTER" "SOURCES;DEPS" ${ARGN})
  game_program(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} engine_testing)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  set(filter)
  if(ARG_TEST_FILTER)
    set(filter TEST_FILTER ${ARG_TEST_FILTER})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# game_bench(name SOURCES... DEPS libs...): a Google Benchmark program (run by hand, not by ctest).
function(game_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  game_program(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} engine_testing)
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Keeps the dependencies that exist: imported targets and project libraries already defined.
function(_game_existing out)
  set(kept)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep})
      list(APPEND kept ${dep})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# game_folder_library(name folder DEPS ...): a library of every .cpp in a folder (none: no library yet).
function(game_folder_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  _game_existing(deps ${ARG_DEPS})
  game_library(${name} SOURCES ${sources} DEPS ${deps})
endfunction()

# game_folder_test(name folder DEPS ...): a test program of every .cpp in tests/<folder>.
function(game_folder_test name folder)
  cmake_parse_arguments(ARG "" "TEST_FILTER" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  _game_existing(deps ${ARG_DEPS})
  if(NOT sources OR NOT deps)
    return()
  endif()
  game_test(${name} SOURCES ${sources} DEPS ${deps} TEST_FILTER "${ARG_TEST_FILTER}")
endfunction()

# game_folder_bench(name pattern DEPS ...): a benchmark program of bench/<pattern>*.cpp.
function(game_folder_bench name pattern)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${pattern}*.cpp)
  _game_existing(deps ${ARG_DEPS})
  if(NOT sources OR NOT deps)
    return()
  endif()
  game_bench(${name} SOURCES ${sources} DEPS ${deps})
endfunction()
