# Shared compile settings and helpers for every target of the project.
add_library(vt_options INTERFACE)
target_compile_options(vt_options INTERFACE -Wall -Wextra -Wpedantic)
# No fused multiply-add: a float result must not depend on the target's instruction set or the
# compiler's choice (a crowd trace is the same on every build).
target_compile_options(vt_options INTERFACE -ffp-contract=off)
if(VT_WERROR)
  target_compile_options(vt_options INTERFACE -Werror)
endif()
if(VT_SANITIZE)
  target_compile_options(vt_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(vt_options INTERFACE -fsanitize=address,undefined)
endif()
if(VT_FUZZ)
  # clang 14 cannot emit the function-type check for coroutines under coverage; the rest of UBSan stays.
  target_compile_options(vt_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                                               -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vt_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(vt_options INTERFACE VT_VERSION_CODE=${VT_VERSION_CODE})

# The source folder, for the fixtures and shipped tables that tests and benchmarks read; the game
# itself finds its content beside its executable and never sees this.
add_library(vt_source_dir INTERFACE)
target_compile_definitions(vt_source_dir INTERFACE VT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Adds every listed sub-folder that holds a CMakeLists.txt.
macro(vt_add_subdirs)
  foreach(sub ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endmacro()

# vt_add_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# Suites that open a window (they link vt_drawkit) are labelled "window".
function(vt_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  if("vt_drawkit" IN_LIST T_LIBS)
    list(APPEND T_LABELS window)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  find_package(GTest REQUIRED)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock vt_options
                                           vt_source_dir)
  vt_include_root(${T_NAME} PRIVATE tests)
  include(GoogleTest)
  # Parameterised cases keep the names their suites give them, not a dump of the value.
  if(T_LABELS)
    gtest_discover_tests(${T_NAME} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
  else()
    gtest_discover_tests(${T_NAME} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# vt_include_root(target PUBLIC|PRIVATE folder...): makes "folder/x.h" includable by
# the target (and, when PUBLIC, by what links it) and by nothing else. Each target
# gets a root of its own in the build tree holding links to its folders, so a file
# that includes a folder of a layer above its own fails to compile.
function(vt_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(dir ${ARGN})
    if(NOT EXISTS ${root}/${dir})
      get_filename_component(parent ${root}/${dir} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# vt_add_library(name DIRS folder... [LINKS lib...]): one static library whose
# sources are added by the listed folders with target_sources(); its headers are
# reachable only by the targets that link it.
set(VT_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/vt_empty.cpp)
if(NOT EXISTS ${VT_EMPTY_SOURCE})
  file(WRITE ${VT_EMPTY_SOURCE} "// keeps a library without sources valid\n")
endif()
function(vt_add_library name)
  cmake_parse_arguments(L "" "" "DIRS;LINKS" ${ARGN})
  add_library(${name} STATIC ${VT_EMPTY_SOURCE})
  vt_include_root(${name} PUBLIC ${L_DIRS})
  target_link_libraries(${name} PUBLIC ${L_LINKS} PRIVATE vt_options)
  set(VT_TARGET ${name})
  foreach(dir ${L_DIRS})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
    endif()
  endforeach()
endfunction()
