// CallWithPreservedWordsFilled(routine, fill, seen, stackOffset): see preserved_words.hpp.
// Preserved words on i386: ebx, esi, edi, ebp, then the stack pointer (5 words). i386 preserves
// no floating-point register across calls.

        .text
        .globl  CallWithPreservedWordsFilled
        .type   CallWithPreservedWordsFilled, @function
CallWithPreservedWordsFilled:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    28(%esp), %edx  // seen
        movl    24(%esp), %eax  // fill
        pushl   %edx
        pushl   %eax
        movl    %esp, 16(%edx)  // the stack pointer before the call, kept in seen until after it
        movl    28(%esp), %ecx  // routine
        movl    40(%esp), %edx  // stackOffset
        leal    0(%eax), %ebx
        leal    16(%eax), %esi
        leal    32(%eax), %edi
        leal    48(%eax), %ebp
        subl    %edx, %esp
        pushl   %edx
        call    *%ecx
        popl    %edx
        addl    %edx, %esp
        movl    4(%esp), %edx  // seen
        movl    %ebx, 0(%edx)
        movl    %esi, 4(%edx)
        movl    %edi, 8(%edx)
        movl    %ebp, 12(%edx)
        movl    %esp, %eax
        subl    16(%edx), %eax
        addl    (%esp), %eax
        addl    $64, %eax  // 16 * 4
        movl    %eax, 16(%edx)
        addl    $8, %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        movl    $5, %eax
        ret
        .size   CallWithPreservedWordsFilled, .-CallWithPreservedWordsFilled

        .section .note.GNU-stack,"",@progbits
