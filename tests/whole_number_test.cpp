// The text form of whole numbers: the pure parser, and reading and writing through real files in
// this process, with buffer refills falling at every possible place.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/io_result.hpp"
#include "runtime/text_file.hpp"
#include "runtime/whole_number.hpp"
#include "runtime/whole_number_io.hpp"
#include "tests/support/text_file_fixture.hpp"

namespace {

using runtime::FileMode;
using runtime::IoResultCode;
using runtime::TextFile;
using test_support::RecordBytes;
using test_support::TextFileTest;
using test_support::Unread;

// Checks how signed 32-bit integers pass between text and memory, first through the pure parser
// and then through records bound to scratch files. Reading cases go through a fixture helper that
// writes the content, opens it, can swap in a refill hook with small pieces, and returns the
// value, the code and the unread bytes. Writing cases compare the file with exact text, and the
// round trips read the written values back. The result code is one variable shared by these calls,
// and a code left pending makes later reads and writes do nothing, so the tests clear it before
// they close a file.
constexpr std::int32_t kLowest = INT32_MIN;
constexpr std::int32_t kHighest = INT32_MAX;

// --- ParseWholeNumber -------------------------------------------------------------------------

TEST(ParseWholeNumberTest, ValidTokens) {
  // A decimal token must fit the signed range, while a prefixed one may use all 32 bits and is
  // taken as a bit pattern: $FFFFFFFF is -1. The sign is applied to that pattern afterwards, so
  // -$FFFFFFFF gives 1 and -$80000000 wraps back to the lowest value. Leading zeros never count
  // towards the bound.
  const struct {
    const char* token;
    std::int32_t value;
  } cases[] = {
      {"0", 0},
      {"-0", 0},
      {"+0", 0},
      {"007", 7},
      {"+7", 7},
      {"-7", -7},
      {"2147483647", kHighest},
      {"-2147483648", kLowest},
      {"-0002147483648", kLowest},
      {"$1F", 31},
      {"$abcdef", 0xABCDEF},
      {"x1F", 31},
      {"X1f", 31},
      {"0x1f", 31},
      {"0X1F", 31},
      {"-0x10", -16},
      {"+$7F", 127},
      {"%101", 5},
      {"-%1", -1},
      {"&17", 15},
      {"$7FFFFFFF", kHighest},
      {"$80000000", kLowest},
      {"$FFFFFFFE", -2},
      {"$FFFFFFFF", -1},
      {"$000000000FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"-$80000000", kLowest},
      {"-$1", -1},
      {"&37777777777", -1},
      {"%11111111111111111111111111111111", -1},
      {"%10000000000000000000000000000000", kLowest},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::ParseWholeNumber(c.token), std::optional<std::int32_t>(c.value)) << c.token;
  }
}

TEST(ParseWholeNumberTest, MalformedTokens) {
  // The last group sits just past each bound: 2147483648 without a sign, 2147483649 with a minus,
  // and 2 to the 32nd in the prefixed bases, such as &40000000000. One literal is split before its
  // 7 because a hex escape takes every hex digit that follows it.
  const char* const cases[] = {
      // a sign or a prefix alone
      "+",
      "-",
      "$",
      "x",
      "X",
      "%",
      "&",
      "0x",
      "0X",
      "-0x",
      "+$",
      // more than one sign, or a sign after the prefix or the digits
      "+-1",
      "--1",
      "++1",
      "-+1",
      "$-1",
      "1-",
      // a digit outside its base, or no digit at all
      "&8",
      "%2",
      "1A",
      "abc",
      "$g",
      "0x1G",
      "1.5",
      "1,5",
      "1e3",
      "\x7f",
      "\x80",
      "\xEF\xBB\xBF"
      "7",
      // a prefix counts only once and only at its place
      "0x0x1",
      "00x1",
      "$$1",
      "x$1",
      "1x1",
      // beyond the bound of the base and the sign
      "2147483648",
      "-2147483649",
      "4294967295",
      "99999999999",
      "$100000000",
      "-$100000000",
      "&40000000000",
      "%100000000000000000000000000000000",
  };
  for (const char* token : cases) {
    EXPECT_EQ(runtime::ParseWholeNumber(token), std::nullopt) << token;
  }
}

// --- Reading ----------------------------------------------------------------------------------

// A refill hook that reads the real file in pieces of a chosen size, so that tokens, blank runs
// and line ends fall across refills everywhere; optionally a failure at the end of the data.
int refillSize = runtime::kTextBufferSize;
// The hook receives nothing but the record, so its settings have to live at namespace scope. They
// outlast a single test, which is why the fixture puts them back.
bool failAtEnd = false;

// Makes one read call per refill and restarts the buffer at cursor 0. An empty refill, with filled
// at 0, is how the reader learns that the data has ended; the code tells a plain end (0) from a
// failure. The piece size must not exceed the record's buffer, since read stores straight into it.
void SmallRefill(TextFile& file) {
  const ssize_t count = read(file.handle, file.buffer, refillSize);
  file.cursor = 0;
  // A failed read returns -1, which must not become the fill count.
  file.filled = count > 0 ? static_cast<std::int32_t>(count) : 0;
  if (count > 0) {
    IoResultCode = 0;
  } else if (count < 0) {
    IoResultCode = runtime::MapOsError(errno);
  } else {
    IoResultCode = failAtEnd ? 101 : 0;
  }
}

// What one read left behind: the number, the result code at that moment, and the bytes not yet
// consumed.
struct Outcome {
  std::int32_t value;
  std::uint16_t code;
  std::string left;
};

class WholeNumberTest : public TextFileTest {
 protected:
  // Restores the hook settings, so a test that chose small pieces or a failing end doesn't change
  // the next one.
  void TearDown() override {
    refillSize = runtime::kTextBufferSize;
    failAtEnd = false;
    TextFileTest::TearDown();
  }

  // Opens a file holding content, runs ReadWholeNumber (and SkipRestOfLine when asked) and
  // reports the value, the code and the bytes left unread. A refill size of 0 keeps the
  // record's own refill hook.
  Outcome Read(const std::string& content, bool skipLine = false, int pieces = 0) {
    scratch.Write("cnt.dat", content);
    TextFile file = BoundTo("cnt.dat");
    runtime::OpenForReading(file);
    EXPECT_EQ(IoResultCode, 0);
    // The hook goes in after opening and before the first read. Opening takes no bytes from the
    // handle, as the offset check in PendingCodeStopsReadingFromAnOpenFile shows, so the whole
    // content passes through the small refills.
    if (pieces > 0) {
      refillSize = pieces;
      file.onTransfer = SmallRefill;
    }
    // No case read through here expects 99, so a call that fails to set the value shows up.
    Outcome outcome{99, 0, {}};
    runtime::ReadWholeNumber(file, outcome.value);
    if (skipLine && IoResultCode == 0) runtime::SkipRestOfLine(file);
    // Saved before the rest is drained, so it reflects the read and the skip alone.
    outcome.code = IoResultCode;
    outcome.left = Unread(file);
    // Cases such as a malformed token leave 106 here; clearing it lets the check after Close judge
    // Close alone.
    IoResultCode = 0;
    runtime::Close(file);
    EXPECT_EQ(IoResultCode, 0);
    return outcome;
  }
};

// Shows bytes outside 33 to 126 as decimal numbers, so CR LF appears as <13><10> and a space as
// <32>. The loop variable is unsigned because a plain char may be negative from 0x80 up. Comparing
// shown forms is as strict as comparing the bytes, since no test content contains an angle
// bracket.
std::string Printable(const std::string& bytes) {
  std::string shown;
  for (const unsigned char byte : bytes) {
    if (byte >= 33 && byte < 127) {
      shown += static_cast<char>(byte);
    } else {
      shown += "<" + std::to_string(byte) + ">";
    }
  }
  return shown;
}

struct ReadCase {
  std::string content;
  std::int32_t value;
  std::uint16_t code;
  std::string left;
};

// Leading blanks, among them line ends, NUL and 0x1A, are passed over, and the blank that ends a
// token stays unread. A malformed token is still consumed whole: "12abc 34" gives 0 with code 106
// and leaves " 34". A token holds at most 255 characters, so 255 zeros and a 7 read as 0 and leave
// the 7. Blanks alone give 0 without an error.
const std::vector<ReadCase>& ReadCases() {
  // Split literals keep a following digit out of the escape before it. The content with NUL bytes
  // passes its length of 3, because building a string from a bare literal would stop at the first
  // NUL.
  static const std::vector<ReadCase> cases = {
      {"", 0, 0, ""},
      {"\n", 0, 0, ""},
      {" \t\r\n\x1a \n", 0, 0, ""},
      {"  7", 7, 0, ""},
      {"+7", 7, 0, ""},
      {"-0", 0, 0, ""},
      {"$1F", 31, 0, ""},
      {"0x1f", 31, 0, ""},
      {"0X1F", 31, 0, ""},
      {"x1F", 31, 0, ""},
      {"X1f", 31, 0, ""},
      {"%101", 5, 0, ""},
      {"&17", 15, 0, ""},
      {"+$7F", 127, 0, ""},
      {"12abc", 0, 106, ""},
      {"2147483647", kHighest, 0, ""},
      {"2147483648", 0, 106, ""},
      {"-2147483648", kLowest, 0, ""},
      {"-2147483649", 0, 106, ""},
      {"$FFFFFFFF", -1, 0, ""},
      {"-$FFFFFFFF", 1, 0, ""},
      {"$100000000", 0, 106, ""},
      {"&8", 0, 106, ""},
      {"%2", 0, 106, ""},
      {"1A", 0, 106, ""},
      {"+", 0, 106, ""},
      {"-", 0, 106, ""},
      {"$", 0, 106, ""},
      {"x", 0, 106, ""},
      {"%", 0, 106, ""},
      {"&", 0, 106, ""},
      {"0x", 0, 106, ""},
      {"+-1", 0, 106, ""},
      {"--1", 0, 106, ""},
      {"$-1", 0, 106, ""},
      {"- 5", 0, 106, " 5"},
      {"1.5", 0, 106, ""},
      {"1,5", 0, 106, ""},
      {"1e3", 0, 106, ""},
      {"\xEF\xBB\xBF"
       "7",
       0, 106, ""},
      {"7\x7f", 0, 106, ""},
      {"\x1a"
       "7",
       7, 0, ""},
      {std::string("\0\0"
                   "7",
                   3),
       7, 0, ""},
      {"7 8", 7, 0, " 8"},
      {"7\n", 7, 0, "\n"},
      {"\n\n  42\n", 42, 0, "\n"},
      {"\t-5\r\n", -5, 0, "\r\n"},
      {"7\x1a"
       "8",
       7, 0,
       "\x1a"
       "8"},
      {"12abc 34", 0, 106, " 34"},
      {std::string(254, '0') + "7", 7, 0, ""},
      {std::string(255, '0') + "7", 0, 0, "7"},
      {std::string(255, '0') + "7 8", 0, 0, "7 8"},
      {std::string(255, '1'), 0, 106, ""},
      {std::string(600, ' ') + "-9\n", -9, 0, "\n"},
  };
  return cases;
}

TEST_F(WholeNumberTest, ReadWholeNumberWhateverTheRefillSize) {
  // 0 keeps the record's own hook, 1 forces a refill for every byte, and 3 cuts inside tokens: the
  // 11 characters of -2147483648 need four refills.
  for (const int pieces : {0, 1, 3}) {
    for (const auto& c : ReadCases()) {
      SCOPED_TRACE(::testing::Message() << Printable(c.content) << ", refills of " << pieces);
      const Outcome outcome = Read(c.content, false, pieces);
      EXPECT_EQ(outcome.value, c.value);
      EXPECT_EQ(outcome.code, c.code);
      EXPECT_EQ(Printable(outcome.left), Printable(c.left));
    }
  }
}

TEST_F(WholeNumberTest, ReadWholeNumberThenSkipRestOfLine) {
  // CR, LF and CR LF each end a line, but LF CR does not count as a pair, so "7\n\r8" leaves the
  // CR. Just one line end is taken: "7 \r\r\n8" leaves "\r\n8". A 0x1A inside the line is skipped
  // like other text, and running out of data before a line end is no error.
  const struct {
    std::string content;
    std::int32_t value;
    std::string left;
  } cases[] = {
      {"7\n8", 7, "8"},
      {"7\r\n8", 7, "8"},
      {"7\r8", 7, "8"},
      {"7\n\r8", 7, "\r8"},
      {"7", 7, ""},
      {"7\r", 7, ""},
      {"7\n", 7, ""},
      {"7 8 9\n10", 7, "10"},
      {"7 \x1a\n8", 7, "8"},
      {"7 \r\r\n8", 7, "\r\n8"},
      {"\n\n7\n\n8", 7, "\n8"},
  };
  // Sizes 1 and 2 both part the CR from the LF in "7\r\n8", so the skip has to refill before it
  // can tell whether an LF follows.
  for (const int pieces : {0, 1, 2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << Printable(c.content) << ", refills of " << pieces);
      const Outcome outcome = Read(c.content, true, pieces);
      EXPECT_EQ(outcome.value, c.value);
      EXPECT_EQ(outcome.code, 0);
      EXPECT_EQ(Printable(outcome.left), Printable(c.left));
    }
  }
}

// The records' own refills bring 256 bytes: tokens, blank runs and CR LF pairs are moved across
// that boundary one byte at a time.
TEST_F(WholeNumberTest, TheRefillBoundaryChangesNothing) {
  const std::string blanks = " \t\r\n\x1a";
  // One character over the 255 a token can hold, so the final 7 is left for the next read wherever
  // the token starts.
  const std::string longToken = std::string(255, '0') + "7";
  const struct {
    std::string text;
    bool skipLine;
    std::int32_t value;
    std::uint16_t code;
    std::string left;
  } cases[] = {
      {"-12345\n", false, -12345, 0, "\n"},
      {"$7fffFFFF 1", false, kHighest, 0, " 1"},
      {"12a", false, 0, 106, ""},
      {longToken + "\n", false, 0, 0, "7\n"},
      {"7\r\n8", true, 7, 0, "8"},
      {"7\r8", true, 7, 0, "8"},
      {"7\n\r8", true, 7, 0, "\r8"},
      {"7 rest\r\n9", true, 7, 0, "9"},
      {"7\r", true, 7, 0, ""},
  };
  // At 245 the 11 bytes of "$7fffFFFF 1" end exactly on byte 255, the last of the first refill;
  // from 256 on, a text starts in the second. In between, each cut is tried: at 254 the CR of
  // "7\r\n8" is the last byte of one refill and its LF the first of the next.
  for (int offset = 245; offset <= 262; ++offset) {
    std::string padding;
    while (static_cast<int>(padding.size()) < offset) padding += blanks[padding.size() % 5];
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << Printable(c.text) << " at offset " << offset);
      const Outcome outcome = Read(padding + c.text, c.skipLine);
      EXPECT_EQ(outcome.value, c.value);
      EXPECT_EQ(outcome.code, c.code);
      EXPECT_EQ(Printable(outcome.left), Printable(c.left));
    }
  }
}

// Valid bytes before a failing refill still count; the data then ends there.
TEST_F(WholeNumberTest, FailingRefillEndsTheData) {
  // A complete number is delivered along with the failure: "12" gives 12 and 101. A malformed
  // token reports 106 instead, even though the failing refill is what ended it.
  const struct {
    std::string content;
    bool skipLine;
    std::int32_t value;
    std::uint16_t code;
  } cases[] = {
      {"", false, 0, 101},   {"  \n", false, 0, 101}, {"12", false, 12, 101},
      {"1x", false, 0, 106}, {"-", false, 0, 106},    {"7 abc", true, 7, 101},
  };
  // The piece size keeps its default, so the first refill brings the whole content and the next
  // one is empty and fails with 101. For empty content the first refill already fails.
  failAtEnd = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(Printable(c.content));
    scratch.Write("cnt.dat", c.content);
    TextFile file = BoundTo("cnt.dat");
    runtime::OpenForReading(file);
    file.onTransfer = SmallRefill;
    std::int32_t value = 99;
    runtime::ReadWholeNumber(file, value);
    if (c.skipLine) {
      // In "7 abc" the blank ends the token inside the first refill, so no failure has been met
      // yet. It must surface in the skip, which would do nothing if a code were already pending.
      ASSERT_EQ(IoResultCode, 0);
      runtime::SkipRestOfLine(file);
    }
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(IoResultCode, c.code);
    // The failed refill must leave no stale bytes that a later read could take as data.
    EXPECT_EQ(file.cursor, file.filled);
    IoResultCode = 0;
    runtime::Close(file);
  }
}

// The first read stops at 255 zeros, the second begins right at the 7 with no blank between them,
// the third passes a space, and the fourth passes two line ends to reach the 9.
TEST_F(WholeNumberTest, SecondReadStartsWhereTheFirstStopped) {
  scratch.Write("cnt.dat", std::string(255, '0') + "7 -8\n\n9");
  TextFile file = BoundTo("cnt.dat");
  runtime::OpenForReading(file);
  std::int32_t values[4] = {};
  for (auto& value : values) runtime::ReadWholeNumber(file, value);
  // One check after the loop is enough, because a code set by an earlier read would stay pending
  // and turn the later values into 0.
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 7);
  EXPECT_EQ(values[2], -8);
  EXPECT_EQ(values[3], 9);
  runtime::Close(file);
}

// --- Writing ----------------------------------------------------------------------------------

TEST_F(WholeNumberTest, WrittenFormAndLineEnd) {
  // Width is a minimum, filled with spaces on the left: 42 at width 5 gets three. A width that is
  // zero, negative or too small adds nothing and never cuts digits. The sign counts as a
  // character, so the lowest value, 11 characters long, gets one space at width 12.
  const struct {
    std::int32_t value;
    std::int32_t width;
    std::string written;
  } cases[] = {
      {0, 0, "0\n"},
      {-1, 0, "-1\n"},
      {10, 0, "10\n"},
      {kHighest, 0, "2147483647\n"},
      {kLowest, 0, "-2147483648\n"},
      {42, 5, "   42\n"},
      {42, 1, "42\n"},
      {42, 2, "42\n"},
      {42, -5, "42\n"},
      {-7, 3, " -7\n"},
      {kLowest, 12, " -2147483648\n"},
  };
  for (const auto& c : cases) {
    TextFile file = BoundTo("cur.dat");
    runtime::OpenForWriting(file);
    runtime::WriteWholeNumber(file, c.value, c.width);
    runtime::WriteLineEnd(file);
    runtime::Close(file);
    // Checked after Close, so it also covers output that stays in the buffer until then.
    EXPECT_EQ(IoResultCode, 0);
    EXPECT_EQ(scratch.Read("cur.dat"), c.written) << c.value << " width " << c.width;
  }
}

TEST_F(WholeNumberTest, WrongModeOrPendingCodeTouchesNothing) {
  enum class Operation { Read, Skip, WriteNumber, WriteLineEnd };
  enum class State { NeverBound, Closed, Input, Output };
  // A closed or never bound record gives 103, reading from an output file 104, and writing to an
  // input file 105. With a code already pending, that code stays and these are not reported.
  const struct {
    State state;
    Operation operation;
    std::uint16_t code;
  } cases[] = {
      {State::Input, Operation::WriteNumber, 105},
      {State::Input, Operation::WriteLineEnd, 105},
      {State::Closed, Operation::WriteNumber, 103},
      {State::Closed, Operation::WriteLineEnd, 103},
      {State::Output, Operation::Read, 104},
      {State::Output, Operation::Skip, 104},
      {State::Closed, Operation::Read, 103},
      {State::Closed, Operation::Skip, 103},
      {State::NeverBound, Operation::Read, 103},
      {State::NeverBound, Operation::WriteNumber, 103},
      {State::NeverBound, Operation::Skip, 103},
      {State::NeverBound, Operation::WriteLineEnd, 103},
  };
  scratch.Write("cnt.dat", "5\n6\n");
  for (const bool pending : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "state " << static_cast<int>(c.state) << ", operation "
                   << static_cast<int>(c.operation) << (pending ? ", code pending" : ""));
      TextFile file = c.state == State::NeverBound ? NeverBound() : BoundTo("cnt.dat");
      if (c.state == State::Input) runtime::OpenForReading(file);
      if (c.state == State::Output) runtime::OpenForWriting(file);
      // Opening for writing empties the file, so the same text is put back to let one content
      // check at the end serve all states.
      if (c.state == State::Output) runtime::WriteText(file, "5\n6\n", 0);
      ASSERT_EQ(IoResultCode, 0);
      // Taken after the setup, so that for an output record it includes the text just written; a
      // refused call must leave the whole record as it was.
      const std::string before = RecordBytes(file);
      if (pending) IoResultCode = 77;

      std::int32_t value = 99;
      switch (c.operation) {
        case Operation::Read:
          runtime::ReadWholeNumber(file, value);
          // A refused read still sets the value to 0 rather than leaving the 99.
          EXPECT_EQ(value, 0);
          break;
        case Operation::Skip:
          runtime::SkipRestOfLine(file);
          break;
        case Operation::WriteNumber:
          runtime::WriteWholeNumber(file, 12345, 20);
          break;
        case Operation::WriteLineEnd:
          runtime::WriteLineEnd(file);
          break;
      }
      EXPECT_EQ(IoResultCode, pending ? 77 : c.code);
      EXPECT_EQ(RecordBytes(file), before);
      // Cleared before Close, so the closing of an open record isn't affected by the code under
      // test.
      IoResultCode = 0;
      if (c.state == State::Input || c.state == State::Output) runtime::Close(file);
      EXPECT_EQ(scratch.Read("cnt.dat"), "5\n6\n");
    }
  }
}

// Both records are open in the right mode here, so the pending code is the only reason left for
// the four calls to do nothing.
TEST_F(WholeNumberTest, PendingCodeStopsReadingFromAnOpenFile) {
  scratch.Write("cnt.dat", "5\n6\n");
  TextFile file = BoundTo("cnt.dat");
  runtime::OpenForReading(file);
  TextFile output = BoundTo("cur.dat");
  runtime::OpenForWriting(output);
  const std::string inputBefore = RecordBytes(file);
  const std::string outputBefore = RecordBytes(output);
  IoResultCode = 77;
  std::int32_t value = 99;
  runtime::ReadWholeNumber(file, value);
  runtime::SkipRestOfLine(file);
  runtime::WriteWholeNumber(output, 1, 0);
  runtime::WriteLineEnd(output);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(IoResultCode, 77);
  EXPECT_EQ(RecordBytes(file), inputBefore);
  EXPECT_EQ(RecordBytes(output), outputBefore);
  // The handle is still at its start, so not even a refill took place.
  EXPECT_EQ(lseek(file.handle, 0, SEEK_CUR), 0);
  IoResultCode = 0;
  runtime::Close(file);
  runtime::Close(output);
  // Read after Close, when any buffered output would have reached the file.
  EXPECT_EQ(scratch.Read("cur.dat"), "");
}

// --- Round trip -------------------------------------------------------------------------------

std::vector<std::int32_t> RoundTripValues() {
  std::vector<std::int32_t> values = {0,          1,          -1,          9,        10,
                                      -10,        99,         100,         -100,     999999999,
                                      1000000000, -999999999, -1000000000, kHighest, kHighest - 1,
                                      kLowest,    kLowest + 1};
  std::mt19937 generator(20240517);
  std::uniform_int_distribution<std::int32_t> any(kLowest, kHighest);
  std::uniform_int_distribution<std::int32_t> small(-1000, 1000);
  // Draws over the full range nearly always have nine or ten digits, so every fourth value comes
  // from the small range to mix in short ones.
  for (int i = 0; i < 1000; ++i) values.push_back(i % 4 == 0 ? small(generator) : any(generator));
  return values;
}

// One file per value: the file holds the written form and LF, and nothing more is left unread.
TEST_F(WholeNumberTest, EachValueReadsBackAsWritten) {
  const std::vector<std::int32_t> values = RoundTripValues();
  // The first 120 values take in all the fixed ones and 103 random ones, each with its own cycle
  // of writing, closing and reopening.
  for (std::size_t i = 0; i < 120; ++i) {
    const std::int32_t value = values[i];
    TextFile file = BoundTo("cur.dat");
    runtime::OpenForWriting(file);
    runtime::WriteWholeNumber(file, value, 0);
    runtime::WriteLineEnd(file);
    runtime::Close(file);
    ASSERT_EQ(IoResultCode, 0);
    // Compared with std::to_string first, so an error shared by the writer and the reader can't
    // cancel out in the round trip.
    ASSERT_EQ(scratch.Read("cur.dat"), std::to_string(value) + "\n");

    std::int32_t back = 0;
    runtime::OpenForReading(file);
    runtime::ReadWholeNumber(file, back);
    runtime::SkipRestOfLine(file);
    EXPECT_EQ(IoResultCode, 0);
    EXPECT_EQ(back, value);
    EXPECT_EQ(Unread(file), "");
    runtime::Close(file);
  }
}

// Many lines in one file put numbers and line ends across the refill boundary wherever they fall.
TEST_F(WholeNumberTest, ManyLinesReadBackInOrder) {
  const std::vector<std::int32_t> values = RoundTripValues();
  TextFile file = BoundTo("cur.dat");
  runtime::OpenForWriting(file);
  for (const std::int32_t value : values) {
    runtime::WriteWholeNumber(file, value, 0);
    runtime::WriteLineEnd(file);
  }
  runtime::Close(file);
  ASSERT_EQ(IoResultCode, 0);
  std::string expected;
  for (const std::int32_t value : values) expected += std::to_string(value) + "\n";
  ASSERT_EQ(scratch.Read("cur.dat"), expected);

  runtime::OpenForReading(file);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::int32_t back = 0;
    runtime::ReadWholeNumber(file, back);
    // The next read would pass the line end by itself, but the skip also consumes the last one,
    // which the check for unread bytes after the loop needs.
    runtime::SkipRestOfLine(file);
    // Stops at the first bad line, since a number lost or split there would make the lines after
    // it fail as well.
    ASSERT_EQ(IoResultCode, 0);
    ASSERT_EQ(back, values[i]) << "line " << i;
  }
  EXPECT_EQ(Unread(file), "");
  runtime::Close(file);
}

}  // namespace
