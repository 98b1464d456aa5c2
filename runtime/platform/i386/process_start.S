// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector, then the auxiliary vector of
// (type, value) pairs ending in type 0; main gets the first three and never returns (it runs
// ProcessEntry). From the auxiliary vector _start keeps the kernel's system-call entry
// (AT_SYSINFO, in the vDSO): a call through it is far cheaper than int $0x80 on a 64-bit kernel.

#include "runtime/platform/assembly.h"

        UNWOUND_ROUTINE(_start)
        .cfi_undefined %eip
        xorl    %ebp, %ebp  // the outermost frame
        movl    (%esp), %eax
        leal    4(%esp), %ecx
        leal    8(%esp,%eax,4), %edx
        movl    %edx, %esi
1:      movl    (%esi), %edi  // to the end of the environment vector
        addl    $4, %esi
        testl   %edi, %edi
        jnz     1b
        movl    %esi, AuxiliaryVector
2:      movl    (%esi), %edi  // the auxiliary vector's type
        testl   %edi, %edi
        jz      4f
        cmpl    $32, %edi  // AT_SYSINFO
        je      3f
        addl    $8, %esi
        jmp     2b
3:      movl    4(%esi), %edi
        movl    %edi, SystemCallEntry
4:
        andl    $-16, %esp
        subl    $4, %esp  // the three arguments end 16-byte aligned at the call
        pushl   %edx
        pushl   %ecx
        pushl   %eax
        call    main
        ud2
        END_UNWOUND_ROUTINE(_start)

        NO_EXECUTABLE_STACK
