// __aeabi_idiv0 and __aeabi_ldiv0: ARMv7-A and ARMv5TE have no division instruction, and the
// compiler's division routines (libgcc's __aeabi_idiv and the like) call one of these on a
// division by zero and return what it returns as the quotient. libgcc's own raise SIGFPE through
// the C library's raise, which the program does not have: these return 0, so that a division by
// zero gives 0 as on aarch64, and does not trap.

extern "C" {

int __aeabi_idiv0() {
  return 0;
}

long long __aeabi_ldiv0() {
  return 0;
}

}  // extern "C"
