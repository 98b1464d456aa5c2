/* The yardstick for one complete launch ("cnt.dat" and "cur.dat" both hold 1): the smallest
 * static C program that makes the same system calls in the same order and writes the same
 * bytes, with none of the launch limiter's generality (no general number reader, no failure
 * handling). Built with the same compiler and flags as the program; only for measurement. */

#define _GNU_SOURCE
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#define O_FLAGS_READ 0100000                 /* O_RDONLY | O_LARGEFILE */
#define O_FLAGS_LOCK (0100000 | 0100 | 0200) /* O_RDONLY | O_LARGEFILE | O_CREAT | O_EXCL */
#define O_FLAGS_WRITE (0100000 | 01 | 0100)  /* O_WRONLY | O_LARGEFILE | O_CREAT */

static char output[256];
static size_t used;

static void Put(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (used == sizeof output) {
      syscall(SYS_write, 1, output, used);
      used = 0;
    }
    output[used++] = text[i];
  }
}

static void PutNumberLine(const char* text, long number) {
  char digits[12];
  int n = 0;
  Put(text, strlen(text));
  if (number < 0) Put("-", 1), number = -number;
  do digits[n++] = (char)('0' + number % 10), number /= 10;
  while (number != 0);
  while (n > 0) Put(&digits[--n], 1);
  Put("\n", 1);
}

static long ReadNumber(const char* name) {
  char bytes[256];
  long fd = syscall(SYS_open, name, O_FLAGS_READ, 0);
  long count = syscall(SYS_read, fd, bytes, sizeof bytes);
  syscall(SYS_close, fd);
  long value = 0;
  for (long i = 0; i < count && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
    value = value * 10 + (bytes[i] - '0');
  return value;
}

static void WriteNumber(const char* name, long value) {
  char text[2] = {(char)('0' + value), '\n'};
  unsigned char attributes[256];
  /* Rewritten in place: no truncation at the open, the new text over the old, then cut. */
  long fd = syscall(SYS_open, name, O_FLAGS_WRITE, 0666);
  syscall(SYS_ioctl, fd, TCGETS, attributes);
  syscall(SYS_write, fd, text, sizeof text);
  syscall(SYS_ftruncate, fd, (long)sizeof text);
  syscall(SYS_close, fd);
}

static void Lock(const char* name) {
  syscall(SYS_close, syscall(SYS_open, name, O_FLAGS_LOCK, 0700));
}
static void Unlock(const char* name) {
  syscall(SYS_unlink, name);
}

static void Fault(int signal) {
  _exit(200 + signal);
}

int main(void) {
  struct sigaction action = {0};
  action.sa_handler = Fault;
  const int signals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};
  for (int i = 0; i < 4; ++i) sigaction(signals[i], &action, NULL);
  struct pollfd standard[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}; /* closed ones would be occupied */
  syscall(SYS_poll, standard, 3, 0);
  unsigned char attributes[256];
  const int handles[] = {1, 2, 1, 2};
  for (int i = 0; i < 4; ++i) syscall(SYS_ioctl, handles[i], TCGETS, attributes);

  long limit = ReadNumber("cnt.dat");
  (void)limit;
  Lock("cur.mutex");
  long remaining = ReadNumber("cur.dat") - 1;
  WriteNumber("cur.dat", remaining);
  PutNumberLine("Фиксируем факт запуска, программ осталось: ", remaining);
  Unlock("cur.mutex");
  Put("Пытаемся захватить основной мьютекс ...\n",
      strlen("Пытаемся захватить основной мьютекс ...\n"));
  Lock("base.mutex");
  Lock("cur.mutex");
  remaining = ReadNumber("cur.dat");
  Unlock("cur.mutex");
  Lock("cur.mutex");
  remaining = ReadNumber("cur.dat") + 1;
  WriteNumber("cur.dat", remaining);
  Unlock("cur.mutex");
  Put("Достигнут предел программ\n", strlen("Достигнут предел программ\n"));
  Unlock("base.mutex");
  PutNumberLine("Освобождаем основной мьютекс, увеличиваем счетчик программ: ", remaining);
  syscall(SYS_write, 1, output, used);
  syscall(SYS_exit_group, 0);
  return 0;
}
