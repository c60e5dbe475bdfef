# Warnings of every target. g++ 12 at -O2 reports a false -Wrestrict inside std::string for
# "text" + std::to_string(n) (a known fault of that compiler), so that one is off there.
set(SHARDSHOT_WARNINGS -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SHARDSHOT_WARNINGS -Wno-restrict)
endif()

# [SECTION] The walls between the layers
# Each layer sees itself and the layers below it, nothing else: engine sees engine; sdk and
# kits see engine; game sees engine, sdk and kits; app, tools, tests and bench see all.
# Includes are written from the repository root ("engine/core/GameObject.h"), but no target
# gets the root as its include path: each visible layer is a folder <build>/layers/<layer>
# holding one link, <layer>, to the sources' folder of that name. An include of a layer the
# target may not see names no file on its path, and fails to compile.
set(SHARDSHOT_ALL_LAYERS engine sdk kits game app tools tests bench)
set(SHARDSHOT_SEES_engine engine)
set(SHARDSHOT_SEES_sdk engine sdk)
set(SHARDSHOT_SEES_kits engine kits)
set(SHARDSHOT_SEES_game engine sdk kits game)
foreach(_layer IN LISTS SHARDSHOT_ALL_LAYERS)
  set(_dir ${PROJECT_BINARY_DIR}/layers/${_layer})
  file(MAKE_DIRECTORY ${_dir})
  if(NOT IS_SYMLINK ${_dir}/${_layer})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${_layer} ${_dir}/${_layer} SYMBOLIC)
  endif()
endforeach()

# The layer of the folder being configured: the first folder of its path in the repository.
function(_shardshot_layer out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[^/]+" layer "${rel}")
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The layers a target of `layer` may see.
function(_shardshot_visible_layers layer out)
  if(DEFINED SHARDSHOT_SEES_${layer})
    set(${out} ${SHARDSHOT_SEES_${layer}} PARENT_SCOPE)
  else()
    set(${out} ${SHARDSHOT_ALL_LAYERS} PARENT_SCOPE)
  endif()
endfunction()

# shardshot_layer_includes(TARGET SCOPE): the include path of a target of the folder being
# configured, for targets not made by the functions below (executables of app/ and tools/).
function(shardshot_layer_includes target scope)
  _shardshot_layer(layer)
  _shardshot_visible_layers(${layer} visible)
  list(TRANSFORM visible PREPEND ${PROJECT_BINARY_DIR}/layers/)
  target_include_directories(${target} ${scope} ${visible})
endfunction()

# A library may link only libraries of the layers it sees (their headers come with them).
function(_shardshot_check_deps name)
  _shardshot_layer(layer)
  _shardshot_visible_layers(${layer} visible)
  foreach(dep IN LISTS ARGN)
    string(REGEX MATCH "^(shardshot::)?([a-z]+)_" _ "${dep}")
    set(dep_layer ${CMAKE_MATCH_2})
    if(dep_layer IN_LIST SHARDSHOT_ALL_LAYERS AND NOT dep_layer IN_LIST visible)
      message(FATAL_ERROR "${name} (layer ${layer}) may not depend on ${dep} (layer ${dep_layer}): "
                          "a layer sees only the layers below it")
    endif()
  endforeach()
endfunction()

# shardshot_library(NAME DEPS...): one library per folder, built from every .cpp in it. It
# compiles with the include path of its layer; its users get its own layer's folder.
function(shardshot_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  _shardshot_check_deps(${name} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  _shardshot_layer(layer)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    shardshot_layer_includes(${name} PRIVATE)
    target_include_directories(${name} INTERFACE ${PROJECT_BINARY_DIR}/layers/${layer})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_options(${name} PRIVATE ${SHARDSHOT_WARNINGS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_BINARY_DIR}/layers/${layer})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(shardshot::${name} ALIAS ${name})
endfunction()

# Adds every subfolder that has a CMakeLists.txt, so a new folder joins the build alone.
function(shardshot_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# shardshot_test(NAME DEPS...): one GoogleTest executable from every .cpp in the folder,
# each test registered with ctest.
function(shardshot_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  shardshot_layer_includes(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} shardshot_testkit GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${SHARDSHOT_WARNINGS})
  # The build's own folder also comes compiled in: gtest_discover_tests splits the list of
  # ENVIRONMENT below, and only its first entry reaches the tests.
  target_compile_definitions(${name} PRIVATE SHARDSHOT_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SHARDSHOT_SOURCE_DIR=${PROJECT_SOURCE_DIR}\\;SHARDSHOT_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# shardshot_bench(NAME DEPS...): one Google Benchmark executable from every .cpp in the folder.
function(shardshot_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  shardshot_layer_includes(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_options(${name} PRIVATE ${SHARDSHOT_WARNINGS})
endfunction()
