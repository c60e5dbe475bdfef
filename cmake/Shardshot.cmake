# Warnings of every target. g++ 12 at -O2 reports a false -Wrestrict inside std::string for
# "text" + std::to_string(n) (a known fault of that compiler), so that one is off there.
set(SHARDSHOT_WARNINGS -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SHARDSHOT_WARNINGS -Wno-restrict)
endif()

# shardshot_library(NAME DEPS...): one library per folder, built from every .cpp in it.
# Includes are written from the repository root ("engine/core/GameObject.h").
function(shardshot_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_options(${name} PRIVATE ${SHARDSHOT_WARNINGS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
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
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} shardshot_testkit GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${SHARDSHOT_WARNINGS})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SHARDSHOT_SOURCE_DIR=${PROJECT_SOURCE_DIR}\\;SHARDSHOT_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# shardshot_bench(NAME DEPS...): one Google Benchmark executable from every .cpp in the folder.
function(shardshot_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_options(${name} PRIVATE ${SHARDSHOT_WARNINGS})
endfunction()
