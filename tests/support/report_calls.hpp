#pragma once

// What each address of a run-time error report names, read from the program file with objdump and
// addr2line: every address lies inside a call instruction of the routine that made the call, and
// on a source line. The location is the call of the check that failed; each backtrace address is
// the call, in its caller, of the routine of the address before it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/launch_fixture.hpp"
#include "tests/support/pattern.hpp"

namespace test_support {

struct Instruction {
  std::uint64_t address;
  std::size_t length;
  std::string routine;  // the symbol whose code holds it
  std::string text;     // mnemonic and operands
};

// The program's code, instruction by instruction, by address (objdump -d -w: one line for each,
// with all its bytes).
class Disassembly {
 public:
  explicit Disassembly(const std::string& program) {
    const auto listing = CommandOutput("objdump -d -w '" + program + "'");
    EXPECT_TRUE(listing) << "objdump cannot read " << program;
    if (!listing) return;
    const Pattern routineLine("^[0-9a-f]+ <([^>]+)>:$");
    const Pattern instructionLine("^ *([0-9a-f]+):\t((?:[0-9a-f]{2} )+) *\t(.*)$");
    std::string routine;
    for (const auto& line : LinesOf(*listing)) {
      if (const auto start = routineLine.Match(line)) {
        routine = (*start)[1];
      } else if (const auto instruction = instructionLine.Match(line)) {
        const std::uint64_t address = std::stoull((*instruction)[1], nullptr, 16);
        instructions_[address] = {address, (*instruction)[2].size() / 3, routine,
                                  (*instruction)[3]};
      }
    }
  }

  // The instruction whose bytes hold address, if any.
  std::optional<Instruction> At(std::uint64_t address) const {
    auto after = instructions_.upper_bound(address);
    if (after == instructions_.begin()) return std::nullopt;
    const Instruction& instruction = std::prev(after)->second;
    if (address >= instruction.address + instruction.length) return std::nullopt;
    return instruction;
  }

 private:
  std::map<std::uint64_t, Instruction> instructions_;
};

// The addresses of the report at the end of output: the location, then the backtrace.
inline std::vector<std::string> ReportAddresses(const std::string& output) {
  std::vector<std::string> addresses;
  const auto start = output.rfind("Runtime error ");
  if (start == std::string::npos) return addresses;
  const Pattern address("\\$([0-9A-F]{8})");
  const auto lines = LinesOf(output.substr(start));
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (at == 1) continue;  // the location's own line repeats it
    if (const auto found = address.Search(lines[at])) addresses.push_back((*found)[1]);
  }
  return addresses;
}

// A call's target, when the call names it: "call 401900 <_ZN7runtime10MapOsErrorEi>".
inline std::optional<std::string> CallTarget(const Instruction& call) {
  if (const auto target = Pattern("<([^>+]+)>$").Search(call.text)) return (*target)[1];
  return std::nullopt;
}

// Checks every address of the report at the end of output against the program file.
inline void ExpectReportAddressesNameTheirCalls(const std::string& program, const Disassembly& code,
                                                const std::string& output) {
  const auto addresses = ReportAddresses(output);
  ASSERT_GE(addresses.size(), 2u) << "a report has a location and a caller:\n" << output;
  const Pattern isCall("^(call|bl|jal|brasl|basr|blx|jalr)\\b");
  const Pattern knownLine("^[^?\n]+:[1-9][0-9]*( |\n|$)");
  std::string inner;  // the routine of the address before
  for (std::size_t at = 0; at < addresses.size(); ++at) {
    const std::string& address = addresses[at];
    SCOPED_TRACE("address " + std::to_string(at) + " $" + address);
    const auto call = code.At(std::stoull(address, nullptr, 16));
    ASSERT_TRUE(call) << "no instruction of the program holds it:\n" << output;
    EXPECT_TRUE(isCall.FoundIn(call->text)) << "not a call: " << call->text;
    const auto target = CallTarget(*call);
    if (at == 0) {
      EXPECT_TRUE(target && (target->find("CheckIoResult") != std::string::npos ||
                             target->find("StopOnRunTimeError") != std::string::npos))
          << "the location is not the call of a check: " << call->text;
    } else if (target) {
      EXPECT_EQ(*target, inner) << "the caller's call does not lead to the routine before";
    }
    const auto line = CommandOutput("addr2line -e '" + program + "' 0x" + address);
    EXPECT_TRUE(line && knownLine.FoundIn(*line)) << "no source line: " << line.value_or("");
    inner = call->routine;
  }
}

}  // namespace test_support
