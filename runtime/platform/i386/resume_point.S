// SaveResumePoint(point) returns 0 and keeps in point what the routine that called it needs to
// go on: its stack pointer, the return address and the registers a call preserves.
// ResumeAt(point) makes that call of SaveResumePoint return a second time, with 1. The routine
// that saved the point must still be running.
//
// Layout of a point: return address, stack pointer, ebp, ebx, esi, edi.

        .text
        .globl  SaveResumePoint
        .type   SaveResumePoint, @function
SaveResumePoint:
        .cfi_startproc
        movl    4(%esp), %edx
        movl    (%esp), %eax
        movl    %eax, 0(%edx)
        leal    4(%esp), %eax
        movl    %eax, 4(%edx)
        movl    %ebp, 8(%edx)
        movl    %ebx, 12(%edx)
        movl    %esi, 16(%edx)
        movl    %edi, 20(%edx)
        xorl    %eax, %eax
        ret
        .cfi_endproc
        .size   SaveResumePoint, .-SaveResumePoint

        .globl  ResumeAt
        .type   ResumeAt, @function
ResumeAt:
        .cfi_startproc
        movl    4(%esp), %edx
        movl    8(%edx), %ebp
        movl    12(%edx), %ebx
        movl    16(%edx), %esi
        movl    20(%edx), %edi
        movl    4(%edx), %esp
        movl    $1, %eax
        jmpl    *0(%edx)
        .cfi_endproc
        .size   ResumeAt, .-ResumeAt

        .section .note.GNU-stack,"",@progbits
