/* Release latency: with a limit of 2, copy A takes a unit and the main lock and waits; copy B
 * is then started and takes the last unit, so A leaves. Measured: from just before B is started
 * (fork) to the moment A has ended and been reaped. Each round runs in a fresh directory; B,
 * which then holds the main lock, is killed and reaped.
 * Usage: release_latency PROGRAM ROUNDS [DIRECTORY_A DIRECTORY_B]; prints one latency in
 * microseconds per line. With the two directories (one directory of a shared file system seen
 * through two mounts), A runs in the first and B in the second; otherwise both run in a fresh
 * temporary directory. */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static pid_t Start(const char* program, const char* directory) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory) != 0) _exit(127);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(program, program, (char*)NULL);
    _exit(127);
  }
  return pid;
}

/* Every wait gives up after this long: a copy that never takes the lock, or is never let go,
 * ends the measurement with a message instead of holding it for ever. */
enum { kDeadlineSeconds = 120 };

static void Interrupt(int signal_number) {
  (void)signal_number;
}

static double Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) return 2;
  const char* program = argv[1];
  int rounds = atoi(argv[2]);
  char directory[] = "/tmp/release-latency-XXXXXX";
  const char* first_directory = argc == 5 ? argv[3] : mkdtemp(directory);
  const char* second_directory = argc == 5 ? argv[4] : first_directory;
  if (first_directory == NULL || chdir(first_directory) != 0) return 1;
  /* Without SA_RESTART, so that the alarm ends a waitpid that waits too long. */
  struct sigaction alarm_action = {.sa_handler = Interrupt};
  sigaction(SIGALRM, &alarm_action, NULL);
  for (int round = 0; round < rounds; ++round) {
    unlink("cur.dat");
    FILE* limit = fopen("cnt.dat", "w");
    fputs("2\n", limit);
    fclose(limit);
    pid_t first = Start(program, first_directory);
    struct stat status;
    /* A holds the main lock once "base.mutex" exists. */
    const double give_up = Now() + kDeadlineSeconds * 1e6;
    int exitStatus;
    while (stat("base.mutex", &status) != 0) {
      if (Now() > give_up || waitpid(first, &exitStatus, WNOHANG) == first) {
        fprintf(stderr, "release_latency: copy A took no main lock in %s\n", first_directory);
        kill(first, SIGKILL);
        waitpid(first, NULL, 0);
        return 1;
      }
    }
    double started = Now();
    pid_t second = Start(program, second_directory);
    alarm(kDeadlineSeconds);
    const pid_t ended_pid = waitpid(first, &exitStatus, 0);
    double ended = Now();
    alarm(0);
    if (ended_pid != first) {
      fprintf(stderr, "release_latency: copy A %s\n",
              errno == EINTR ? "was not let go within the deadline" : "could not be waited for");
      kill(first, SIGKILL);
      waitpid(first, NULL, 0);
      kill(second, SIGKILL);
      waitpid(second, NULL, 0);
      return 1;
    }
    kill(second, SIGKILL);
    waitpid(second, NULL, 0);
    unlink("base.mutex");
    unlink("cur.mutex");
    if (!WIFEXITED(exitStatus) || WEXITSTATUS(exitStatus) != 0) return 1;
    printf("%.1f\n", ended - started);
  }
  unlink("cnt.dat");
  unlink("cur.dat");
  if (argc == 3) rmdir(directory);
  return 0;
}
