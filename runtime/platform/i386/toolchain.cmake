# The host's GCC in -m32 mode (Debian: g++-12-multilib) rather than a cross compiler of the
# triple: no compiler prefix, the host's own headers and libraries. With Debian's cross
# compilers instead (LAUNCH_LIMITER_COMPILER_PREFIX=i686-linux-gnu-, crossbuild-essential-i386),
# the flags below give way.
set(compiler_prefix "")
set(find_root "")
set(flags_for_the_folders_compiler TRUE)
# The kernel's x86 headers (asm/) serve -m32 too. Debian's gcc-multilib links them to
# /usr/include/asm, but it conflicts with the cross compilers of the other processors: the same
# link, made in the build tree, stands in for it.
set(i386_include "${CMAKE_BINARY_DIR}/i386-include")
file(MAKE_DIRECTORY "${i386_include}")
file(CREATE_LINK /usr/include/x86_64-linux-gnu/asm "${i386_include}/asm" SYMBOLIC)
set(processor_flags "-m32 -isystem ${i386_include}")
set(processor_assembler_flags "${processor_flags}")
set(processor_link_flags -m32)
