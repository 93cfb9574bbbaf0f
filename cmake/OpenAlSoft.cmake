# OpenAL Soft for the game: built from the 1.19.1 release source that scripts/fetch-sources.sh
# puts in .deps/, so that a context starts with 8 voices instead of 256. The library grows its
# voices on demand (doubling when a source starts with every voice busy), but 1.19.1 makes 256
# with every context, zeroed, about 30 kB each: 7.9 MB that a game playing a few dozen sounds at
# once never uses. The phone build compiles the same release and takes the same change.
#
# Without the tarball the system's library is linked instead: the same mixing, the larger start.
# Defines gs_openal, to link against.

set(GS_OPENAL_SOURCE "${CMAKE_SOURCE_DIR}/.deps/openal-soft_1.19.1.orig.tar.gz"
    CACHE FILEPATH "OpenAL Soft 1.19.1 release source (scripts/fetch-sources.sh); the system library when missing")

if(EXISTS "${GS_OPENAL_SOURCE}")
  include(ExternalProject)
  set(prefix "${CMAKE_BINARY_DIR}/openal-soft")
  set(voices 8)
  set(args
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_INSTALL_LIBDIR=lib
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
    -DLIBTYPE=STATIC
    # The release declares a few tables in a header that several files include, as C compilers
    # before GCC 10 allowed by default (Debian builds it the same way).
    -DCMAKE_C_FLAGS=-fcommon
    -DALSOFT_UTILS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF
    -DALSOFT_CONFIG=OFF -DALSOFT_HRTF_DEFS=OFF -DALSOFT_AMBDEC_PRESETS=OFF
    # Sound cards through PulseAudio or ALSA, both opened at run time as the system library
    # does; nothing else is linked in.
    -DALSOFT_BACKEND_SNDIO=OFF -DALSOFT_BACKEND_PORTAUDIO=OFF -DALSOFT_BACKEND_JACK=OFF
    -DALSOFT_BACKEND_OSS=OFF -DALSOFT_BACKEND_SDL2=OFF)
  gs_subbuild_compiler_args(args)
  ExternalProject_Add(openal_soft
    URL "${GS_OPENAL_SOURCE}"
    URL_HASH SHA256=9f3536ab2bb7781dbafabc6a61e0b34b17edd16bd6c2eaf2ae71bc63078f98c7
    DOWNLOAD_EXTRACT_TIMESTAMP TRUE
    PATCH_COMMAND ${CMAKE_COMMAND} -DFILE=<SOURCE_DIR>/Alc/ALc.c -DVOICES=${voices} -P "${CMAKE_CURRENT_LIST_DIR}/openal-voices.cmake"
    PREFIX "${prefix}"
    INSTALL_DIR "${prefix}"
    CMAKE_ARGS ${args}
    BUILD_BYPRODUCTS "${prefix}/lib/libopenal.a")
  file(MAKE_DIRECTORY "${prefix}/include")
  find_library(GS_LIBATOMIC NAMES atomic libatomic.so.1)
  add_library(gs_openal STATIC IMPORTED GLOBAL)
  set_target_properties(gs_openal PROPERTIES
    IMPORTED_LOCATION "${prefix}/lib/libopenal.a"
    INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include"
    INTERFACE_COMPILE_DEFINITIONS AL_LIBTYPE_STATIC)
  set(deps Threads::Threads ${CMAKE_DL_LIBS} rt m)
  if(GS_LIBATOMIC)
    list(APPEND deps "${GS_LIBATOMIC}")
  endif()
  set_property(TARGET gs_openal PROPERTY INTERFACE_LINK_LIBRARIES ${deps})
  add_dependencies(gs_openal openal_soft)
  message(STATUS "OpenAL Soft: built from ${GS_OPENAL_SOURCE} with ${voices} voices up front")
else()
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  add_library(gs_openal INTERFACE IMPORTED GLOBAL)
  set_property(TARGET gs_openal PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::OPENAL)
  message(WARNING "OpenAL Soft: ${GS_OPENAL_SOURCE} not found (run scripts/fetch-sources.sh); "
                  "linking the system library, which makes 256 voices (7.9 MB) with every context")
endif()
