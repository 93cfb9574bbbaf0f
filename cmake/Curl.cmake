# libcurl for the game: built from Debian 12's release source (7.88.1 with Debian's fixes) that
# scripts/fetch-sources.sh puts in .deps/, as a static library with http and https only. The
# system's libcurl brings every protocol and login method Debian enables (LDAP and through it
# GnuTLS, RTMP, SSH, Kerberos, public suffixes, IDN, HTTP/2, brotli), 33 shared libraries, 23 of
# them loaded by the game for nothing else: about 4 MB of memory that a game fetching pictures and
# pages never uses. The phone has no system libcurl and compiles the same release.
#
# Certificates are checked against the system's store as the system library does: the bundle
# /etc/ssl/certs/ca-certificates.crt, then the folder /etc/ssl/certs. Proxies from the
# environment are honoured as before.
#
# Without the source the system's library is linked instead: the same transfers, the larger
# start. Defines gs_curl, to link against.

set(GS_CURL_SOURCE "${CMAKE_SOURCE_DIR}/.deps/curl_7.88.1.orig.tar.gz"
    CACHE FILEPATH "libcurl 7.88.1 release source (scripts/fetch-sources.sh); the system library when missing")
# Debian's part of the source package, next to the release source. Its version names the build
# folder, so that new patches are applied to a fresh copy of the release.
set(gs_curl_debian_version 7.88.1-10+deb12u15)
get_filename_component(gs_curl_deps "${GS_CURL_SOURCE}" DIRECTORY)
set(GS_CURL_DEBIAN "${gs_curl_deps}/curl_${gs_curl_debian_version}.debian.tar.xz")
set(GS_CURL_DEBIAN_SHA256 961b78bc48492c5693e4decb352ddd176f343260a8956f48b2887874048ef23b)

set(gs_curl_debian_ok FALSE)
if(EXISTS "${GS_CURL_DEBIAN}")
  file(SHA256 "${GS_CURL_DEBIAN}" gs_curl_debian_sum)
  if(gs_curl_debian_sum STREQUAL GS_CURL_DEBIAN_SHA256)
    set(gs_curl_debian_ok TRUE)
  endif()
endif()

if(EXISTS "${GS_CURL_SOURCE}" AND gs_curl_debian_ok)
  include(ExternalProject)
  find_package(OpenSSL REQUIRED)
  find_package(ZLIB REQUIRED)
  set(prefix "${CMAKE_BINARY_DIR}/curl-${gs_curl_debian_version}")
  set(args
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_INSTALL_LIBDIR=lib
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF
    -DPICKY_COMPILER=OFF
    -DHTTP_ONLY=ON
    -DCURL_ENABLE_SSL=ON -DCURL_USE_OPENSSL=ON -DCURL_ZLIB=ON
    -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBSSH=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_GSSAPI=OFF
    -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DENABLE_ARES=OFF
    -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON -DENABLE_THREADED_RESOLVER=ON
    # Named, not detected: a cross build cannot look at the phone's or sysroot's files.
    -DCURL_CA_BUNDLE=/etc/ssl/certs/ca-certificates.crt -DCURL_CA_PATH=/etc/ssl/certs)
  gs_subbuild_compiler_args(args)
  ExternalProject_Add(curl_static
    URL "${GS_CURL_SOURCE}"
    URL_HASH SHA256=cdb38b72e36bc5d33d5b8810f8018ece1baa29a8f215b4495e495ded82bbf3c7
    DOWNLOAD_EXTRACT_TIMESTAMP TRUE
    PATCH_COMMAND ${CMAKE_COMMAND} -DDEBIAN=${GS_CURL_DEBIAN} -P "${CMAKE_CURRENT_LIST_DIR}/curl-debian-patches.cmake"
    PREFIX "${prefix}"
    INSTALL_DIR "${prefix}"
    CMAKE_ARGS ${args}
    BUILD_BYPRODUCTS "${prefix}/lib/libcurl.a")
  file(MAKE_DIRECTORY "${prefix}/include")
  add_library(gs_curl STATIC IMPORTED GLOBAL)
  set_target_properties(gs_curl PROPERTIES
    IMPORTED_LOCATION "${prefix}/lib/libcurl.a"
    INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include"
    INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
    INTERFACE_LINK_LIBRARIES "OpenSSL::SSL;OpenSSL::Crypto;ZLIB::ZLIB;Threads::Threads")
  add_dependencies(gs_curl curl_static)
  message(STATUS "libcurl: built from ${GS_CURL_SOURCE} with http and https only")
else()
  find_package(CURL REQUIRED)
  add_library(gs_curl INTERFACE IMPORTED GLOBAL)
  set_property(TARGET gs_curl PROPERTY INTERFACE_LINK_LIBRARIES CURL::libcurl)
  message(WARNING "libcurl: ${GS_CURL_SOURCE} or its Debian patches not found (run scripts/fetch-sources.sh); "
                  "linking the system library, which loads 23 more shared libraries (about 4 MB)")
endif()
