# Installation and the Debian package. `cmake --install` gives the program, its manual page, the
# licence, the changelog and the package's lintian overrides in Debian's layout; the target `deb`
# makes the package of the build from that (scripts/make-package), with the control data of the
# source package in debian/.
include(GNUInstallDirs)

# Compressed without a name or a time stamp, so that every build gives the same bytes.
foreach(pair "docs/launch-limiter.1;launch-limiter.1.gz" "CHANGELOG;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${compressed}
                     DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND compressed_files ${PROJECT_BINARY_DIR}/${compressed})
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed_files})

set(doc_directory ${CMAKE_INSTALL_DATAROOTDIR}/doc/launch-limiter)
install(TARGETS launch-limiter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/launch-limiter.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz debian/copyright DESTINATION ${doc_directory})
install(FILES debian/launch-limiter.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME launch-limiter)

# The Debian architecture of the build: the one the list of processors gives it (CMakeLists.txt).
file(CONFIGURE OUTPUT packaging/architecture CONTENT "${LAUNCH_LIMITER_DEBIAN_ARCHITECTURE}\n")
add_custom_target(deb
                  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-package ${PROJECT_BINARY_DIR}
                  VERBATIM USES_TERMINAL)
add_dependencies(deb launch-limiter compressed_documents)
