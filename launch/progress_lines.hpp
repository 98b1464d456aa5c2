#pragma once

// The progress lines on standard output: the literal, the number where the line has one, and a
// line end, each piece checked. Inlined into the launch sequence like the counter operations.

#include <cstdint>
#include <string_view>

#include "names/program_mark.hpp"
#include "runtime/failure.hpp"
#include "runtime/standard_files.hpp"
#include "runtime/whole_number_io.hpp"

namespace launch {

// The launch is being recorded; programs remaining.
inline constexpr std::string_view kRecordingLaunch = "Фиксируем факт запуска, программ осталось: ";
// Trying to take the main mutex.
inline constexpr std::string_view kTakingMainLock = "Пытаемся захватить основной мьютекс ...";
// The main mutex is held; programs remaining.
inline constexpr std::string_view kHoldingMainLock = names::kHoldingMainLockLine;
// The program limit has been reached.
inline constexpr std::string_view kLimitReached = "Достигнут предел программ";
// Releasing the main mutex; raising the program counter.
inline constexpr std::string_view kReleasingMainLock =
    "Освобождаем основной мьютекс, увеличиваем счетчик программ: ";

[[gnu::always_inline]] inline void WriteProgressLine(std::string_view literal) {
  IoChecked(runtime::WriteText(runtime::StandardOutput, literal, 0));
  IoChecked(runtime::WriteLineEnd(runtime::StandardOutput));
}

[[gnu::always_inline]] inline void WriteProgressLine(std::string_view literal,
                                                     std::int32_t number) {
  IoChecked(runtime::WriteText(runtime::StandardOutput, literal, 0));
  IoChecked(runtime::WriteWholeNumber(runtime::StandardOutput, number, 0));
  IoChecked(runtime::WriteLineEnd(runtime::StandardOutput));
}

}  // namespace launch
