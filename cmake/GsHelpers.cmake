# Shared build helpers. Each source folder calls gs_add_library(); tests call gs_add_test().

set(GS_CONTENT_DIR "${CMAKE_SOURCE_DIR}/content" CACHE PATH "Where the game finds its content")

function(gs_compile_options target)
  # a*b+c is rounded twice, as written, on every processor: ARM compilers would otherwise fuse it
  # into one rounding (x86-64 has no fused instruction by default), and a seeded run, a recorded
  # expectation or two inlined copies of the same formula would come out differently there.
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
  if(GS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(GS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Clang 14's function-type check cannot compile our coroutines ("Cannot represent a difference
    # across sections"); the other checks stay on.
    add_compile_options(-fno-sanitize=function)
  endif()
  add_link_options(-fsanitize=address,undefined)
  # Line tables are all a sanitizer report needs; full debug info made every whole-linked test
  # binary ~300 MB and a sanitized build 17 GB on disk.
  add_compile_options(-g1)
endif()

# gs_add_library(NAME SOURCES a.cpp b.cpp DEPS gs_core ... [PRIVATE_DEPS ...])
# Creates the static library gs_NAME with the project root on its include path, so that code
# includes "platform/core/GameObject.h" and the like.
function(gs_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(gs_${name} STATIC ${A_SOURCES})
  target_include_directories(gs_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(gs_${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  target_compile_definitions(gs_${name} PRIVATE GS_CONTENT_DIR="${GS_CONTENT_DIR}")
  gs_compile_options(gs_${name})
  set_property(GLOBAL APPEND PROPERTY GS_ALL_LIBS gs_${name})
endfunction()

# Links every project library whole, so that static registrations survive the linker.
function(gs_link_all target)
  get_property(libs GLOBAL PROPERTY GS_ALL_LIBS)
  set(files)
  foreach(lib IN LISTS libs)
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  # The archives are named whole first; the targets follow so their own dependencies come along.
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive ${libs})
endfunction()

function(gs_add_game_executable)
  if(TARGET gs_app)
    add_executable(graveshift ${CMAKE_SOURCE_DIR}/platform/app/main.cpp)
    gs_compile_options(graveshift)
    gs_link_all(graveshift)
    if(TARGET gs_level_pictures)
      add_dependencies(gs_level_pictures graveshift)
    endif()
  endif()
endfunction()

# gs_add_test(NAME SOURCES ... [LIBS ...] [WHOLE] [GLES3]): a GoogleTest executable registered with
# CTest. WHOLE links every project library whole (for tests that load scenes naming many component
# types). GLES3 registers every case a second time ("NAME.gles3", label gles3) drawing on an
# OpenGL ES 3.0 context and nothing above it (GS_GL=es3), the API every phone has.
function(gs_add_test name)
  cmake_parse_arguments(A "WHOLE;GLES3" "" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(A_WHOLE)
    gs_link_all(${name})
  endif()
  target_compile_definitions(${name} PRIVATE GS_CONTENT_DIR="${GS_CONTENT_DIR}"
    GS_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data" GS_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gs_compile_options(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  if(A_GLES3)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_SUFFIX ".gles3"
      PROPERTIES TIMEOUT 300 LABELS gles3 ENVIRONMENT GS_GL=es3)
  endif()
endfunction()

# gs_host_command(OUT target): a path that runs `target` on the build machine, for tests and
# build steps that start one program from another: the program itself, or on a cross build a
# small script that starts it under the emulator.
function(gs_host_command out target)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(script ${CMAKE_BINARY_DIR}/emulated/${target})
    get_property(made GLOBAL PROPERTY GS_HOST_COMMANDS)
    if(NOT target IN_LIST made)
      set_property(GLOBAL APPEND PROPERTY GS_HOST_COMMANDS ${target})
      list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\" \"" emulator)
      file(GENERATE OUTPUT ${script}
        CONTENT "#!/bin/sh\nexec \"${emulator}\" \"$<TARGET_FILE:${target}>\" \"$@\"\n"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
    set(${out} ${script} PARENT_SCOPE)
  else()
    set(${out} $<TARGET_FILE:${target}> PARENT_SCOPE)
  endif()
endfunction()

# The libraries built from source (cmake/OpenAlSoft.cmake, cmake/Curl.cmake) compile with the
# game's own C compiler, cross toolchain and compiler cache: appends those to the list VAR.
function(gs_subbuild_compiler_args var)
  set(out ${${var}} "-DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}")
  if(CMAKE_TOOLCHAIN_FILE)
    list(APPEND out "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}")
  endif()
  if(CMAKE_C_COMPILER_LAUNCHER)
    list(APPEND out "-DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}")
  endif()
  set(${var} ${out} PARENT_SCOPE)
endfunction()
