# 32-bit x86 Linux with the host's GCC in -m32 mode (Debian: g++-multilib).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)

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

set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
