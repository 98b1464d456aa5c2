# The toolchain of every processor but the host's own. The preset names the processor's line of
# scripts/processors (LAUNCH_LIMITER_PROCESSOR_LINE); the line gives its folder, its Debian
# architecture and the GNU triple of its cross compiler (column toolchain), and the folder's
# toolchain.cmake what only that processor needs: its compile and link flags, or another compiler
# prefix. CMake reads this file again for each check it compiles, with the line's name passed on.
set(CMAKE_SYSTEM_NAME Linux)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LAUNCH_LIMITER_PROCESSOR_LINE)
if(NOT LAUNCH_LIMITER_PROCESSOR_LINE)
  message(FATAL_ERROR "cmake/toolchain.cmake: LAUNCH_LIMITER_PROCESSOR_LINE names no line of "
                      "scripts/processors (the processor presets set it)")
endif()
get_filename_component(launch_limiter_source "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
execute_process(
  COMMAND "${launch_limiter_source}/scripts/read-processors" --where
          "name=${LAUNCH_LIMITER_PROCESSOR_LINE}" folder debian toolchain
  OUTPUT_VARIABLE processor_line OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(processor_line)
list(GET processor_line 0 processor_folder)
list(GET processor_line 1 LAUNCH_LIMITER_DEBIAN_ARCHITECTURE)
list(GET processor_line 2 processor_triple)
set(CMAKE_SYSTEM_PROCESSOR ${processor_folder})

# What the folder may change: Debian's cross compiler of the triple, with its headers and
# libraries under /usr/<triple>, and no flags of its own.
set(compiler_prefix "${processor_triple}-")
set(find_root "/usr/${processor_triple}")
set(processor_flags "")
set(processor_assembler_flags "")
set(processor_link_flags "")
set(flags_for_the_folders_compiler FALSE)
include("${launch_limiter_source}/runtime/platform/${processor_folder}/toolchain.cmake" OPTIONAL)

# A build may name other compilers (LAUNCH_LIMITER_COMPILER_PREFIX): empty for the host's own,
# in a native build on that processor (a distribution's build daemon there; the tests then find
# their libraries where the host keeps them), or a Debian host type's prefix, that type's cross
# compilers (debian/rules, i686-linux-gnu- for i386). Flags that the folder gives only for its
# own choice of compiler (i386's -m32) give way with it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LAUNCH_LIMITER_COMPILER_PREFIX)
if(DEFINED LAUNCH_LIMITER_COMPILER_PREFIX AND
   NOT LAUNCH_LIMITER_COMPILER_PREFIX STREQUAL compiler_prefix)
  set(compiler_prefix "${LAUNCH_LIMITER_COMPILER_PREFIX}")
  string(REGEX REPLACE "-$" "" compiler_triple "${compiler_prefix}")
  set(find_root "")
  if(compiler_triple)
    set(find_root "/usr/${compiler_triple}")
  endif()
  if(flags_for_the_folders_compiler)
    set(processor_flags "")
    set(processor_assembler_flags "")
    set(processor_link_flags "")
  endif()
endif()

set(CMAKE_C_COMPILER ${compiler_prefix}gcc)
set(CMAKE_CXX_COMPILER ${compiler_prefix}g++)
set(CMAKE_ASM_COMPILER ${compiler_prefix}gcc)
set(CMAKE_LIBRARY_ARCHITECTURE ${processor_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
if(find_root)
  set(CMAKE_FIND_ROOT_PATH ${find_root})
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
endif()
set(CMAKE_C_FLAGS_INIT "${processor_flags}")
set(CMAKE_CXX_FLAGS_INIT "${processor_flags}")
set(CMAKE_ASM_FLAGS_INIT "${processor_assembler_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${processor_link_flags}")
