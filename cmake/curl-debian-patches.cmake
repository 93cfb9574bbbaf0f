# Applies Debian's patches to the libcurl release source in the current directory: the fixes
# Debian 12 ships in its own libcurl (security fixes among them), in their order. DEBIAN is the
# Debian part of the source package. The last two of the series only rename the library for the
# GnuTLS and NSS builds and are left out. Stops the build if a patch does not apply.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${DEBIAN}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${DEBIAN}: cannot unpack")
endif()
file(STRINGS debian/patches/series series)
foreach(entry IN LISTS series)
  string(STRIP "${entry}" entry)
  if(entry STREQUAL "" OR entry MATCHES "^#" OR entry MATCHES "^(90_gnutls|99_nss)\\.patch$")
    continue()
  endif()
  execute_process(COMMAND patch -p1 -N --batch --quiet -i "debian/patches/${entry}"
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "debian/patches/${entry} does not apply:\n${out}")
  endif()
endforeach()
