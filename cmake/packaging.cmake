# Installation and the Debian package. `cmake --install` gives what any installation of the
# program holds, under the prefix and DESTDIR given (GNUInstallDirs): the program, its manual page,
# the documents for its users and the examples. Nothing of it is Debian's: the target `deb` makes
# the package of the build from that installation (scripts/make-package), adding the control data,
# copyright and changelog of the source package in debian/.
include(GNUInstallDirs)

# Compressed without a name or a time stamp, so that every build gives the same bytes.
add_custom_command(OUTPUT launch-limiter.1.gz
                   COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/launch-limiter.1 > launch-limiter.1.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/docs/launch-limiter.1 VERBATIM)
add_custom_target(compressed_documents ALL DEPENDS ${PROJECT_BINARY_DIR}/launch-limiter.1.gz)

install(TARGETS launch-limiter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/launch-limiter.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# What a user reads: the README, the release notes, the setup of a directory shared across hosts,
# the processors and the figures of the program. The developers' documents stay in the source.
install(FILES README.md NEWS docs/across-machines.md docs/processors.md docs/performance.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A directory ready for a first run (limit 1), and a systemd unit that holds a job back.
install(DIRECTORY demo DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN cnt.dat)
install(FILES examples/launch-limiter@.service DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian architecture of the build: the one the list of processors gives it (CMakeLists.txt).
file(CONFIGURE OUTPUT packaging/architecture CONTENT "${LAUNCH_LIMITER_DEBIAN_ARCHITECTURE}\n")
add_custom_target(deb
                  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-package ${PROJECT_BINARY_DIR}
                  VERBATIM USES_TERMINAL)
add_dependencies(deb launch-limiter compressed_documents)
