#pragma once

// The probe's SIGSEGV as every processor but s390x raises it, a store through a null pointer at
// the one instruction labelled ProbeFaultingStore; and, where the including file names a load
// (PROBE_LOAD_BYTE, all but x86 and s390x), LoadByte. The including file names the instructions
// first: PROBE_STORE_THROUGH_NULL, a store of a word through the pointer in operand 0;
// PROBE_LOAD_BYTE, a load of the byte at operand 1 into operand 0; and, where a register that
// holds an address is not any "r", its constraint PROBE_ADDRESS_OPERAND.

#include <cstdint>

#include "tests/programs/platform/probe_platform.hpp"

#ifndef PROBE_ADDRESS_OPERAND
#define PROBE_ADDRESS_OPERAND "r"
#endif

// The label on the faulting instruction, so that the report's address can be compared with it.
extern "C" const char ProbeFaultingStore[];

namespace probe {
namespace {

// noipa: the labelled instruction must exist exactly once.
[[gnu::noipa]] void StoreThroughNull() {
  int* volatile target = nullptr;
  int* const address = target;
  __asm__ volatile(
      ".globl ProbeFaultingStore\n"
      "ProbeFaultingStore:\n\t" PROBE_STORE_THROUGH_NULL
      :
      : PROBE_ADDRESS_OPERAND(address)
      : "memory");
}

}  // namespace

constinit const Fault kStoreThroughNull = {StoreThroughNull, ProbeFaultingStore, {}};

#ifdef PROBE_LOAD_BYTE
[[gnu::noipa]] std::uint32_t LoadByte(const void* address) {
  std::uint32_t byte;
  __asm__ volatile(
      ".globl ProbeFaultingLoad\n"
      "ProbeFaultingLoad:\n\t" PROBE_LOAD_BYTE
      : "=r"(byte)
      : PROBE_ADDRESS_OPERAND(address)
      : "memory");
  return byte;
}
#endif

}  // namespace probe
