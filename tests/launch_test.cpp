// The real program, started in a fresh directory per case.

#include <gtest/gtest.h>

#include "tests/support/child_process.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using test_support::ChildOptions;
using test_support::ChildProcess;
using test_support::OutputKind;
using test_support::ScratchDirectory;

TEST(LaunchTest, SingleCopyWithLimitOneRunsToItsEnd) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  ChildProcess copy(ChildOptions{.program = LAUNCH_LIMITER_PROGRAM,
                                 .directory = directory.path(),
                                 .output = OutputKind::File});
  const auto ending = copy.Wait();
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, 0);
  EXPECT_EQ(copy.Output(),
            "Фиксируем факт запуска, программ осталось: 0\n"
            "Пытаемся захватить основной мьютекс ...\n"
            "Достигнут предел программ\n"
            "Освобождаем основной мьютекс, увеличиваем счетчик программ: 1\n");
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
  EXPECT_FALSE(directory.Exists("cur.mutex"));
  EXPECT_FALSE(directory.Exists("base.mutex"));
}

}  // namespace
