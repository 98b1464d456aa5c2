# The compilers of a processor's toolchain file. By default Debian's cross compilers TRIPLE-gcc and
# TRIPLE-g++, with the target's libraries under /usr/TRIPLE. LAUNCH_LIMITER_COMPILER_PREFIX names
# others: set empty, the host's own gcc and g++, for a native build on that processor (a
# distribution's build daemon there; the tests then find their libraries where the host keeps
# them); set to a Debian host type's prefix, that type's cross compilers (debian/rules).
macro(use_compilers triple)
  set(LAUNCH_LIMITER_COMPILER_PREFIX ${triple}- CACHE STRING
      "Prefix of the compilers' names: empty for the host's own, a native build")
  # The compiler checks read this file again, in projects of their own.
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LAUNCH_LIMITER_COMPILER_PREFIX)
  set(CMAKE_C_COMPILER ${LAUNCH_LIMITER_COMPILER_PREFIX}gcc)
  set(CMAKE_CXX_COMPILER ${LAUNCH_LIMITER_COMPILER_PREFIX}g++)
  set(CMAKE_ASM_COMPILER ${LAUNCH_LIMITER_COMPILER_PREFIX}gcc)
  set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
  if(NOT LAUNCH_LIMITER_COMPILER_PREFIX STREQUAL "")
    set(CMAKE_FIND_ROOT_PATH /usr/${triple})
    set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
    set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
    set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  endif()
endmacro()
