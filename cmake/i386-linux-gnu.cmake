# 32-bit x86 Linux. By default with the host's GCC in -m32 mode (Debian: g++-12-multilib); with
# LAUNCH_LIMITER_COMPILER_PREFIX set to i686-linux-gnu-, with Debian's cross compilers
# (crossbuild-essential-i386), as a cross build of the Debian source package takes them
# (debian/rules), and in the same way with any other prefix.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(LAUNCH_LIMITER_COMPILER_PREFIX "" CACHE STRING
    "Prefix of the compilers' names: empty for the host's own GCC in -m32 mode")
# The compiler checks read this file again, in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LAUNCH_LIMITER_COMPILER_PREFIX)
set(CMAKE_C_COMPILER ${LAUNCH_LIMITER_COMPILER_PREFIX}gcc)
set(CMAKE_CXX_COMPILER ${LAUNCH_LIMITER_COMPILER_PREFIX}g++)

if(LAUNCH_LIMITER_COMPILER_PREFIX STREQUAL "")
  # The kernel's x86 headers (asm/) serve -m32 too. Debian's gcc-multilib links them to
  # /usr/include/asm, but it conflicts with the cross compilers of the other processors: the same
  # link, made in the build tree, stands in for it.
  set(i386_include "${CMAKE_BINARY_DIR}/i386-include")
  file(MAKE_DIRECTORY "${i386_include}")
  file(CREATE_LINK /usr/include/x86_64-linux-gnu/asm "${i386_include}/asm" SYMBOLIC)

  set(CMAKE_C_FLAGS_INIT "-m32 -isystem ${i386_include}")
  set(CMAKE_CXX_FLAGS_INIT "-m32 -isystem ${i386_include}")
  set(CMAKE_ASM_FLAGS_INIT "-m32 -isystem ${i386_include}")
  set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
endif()

set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
