/* Times complete launches of several programs side by side: posix_spawn and waitpid in a loop,
 * in alternating rounds (one round of each program, then the next round of each), so that a
 * change in the machine's load falls on all of them alike.
 *
 *   launch_spawner ROUNDS LAUNCHES DIRECTORY PROGRAM [DIRECTORY PROGRAM]...
 *
 * Each program runs in its own directory, with standard output on /dev/null; every launch must
 * end with status 0. Prints one line per program: the median over the rounds of the mean time
 * per launch, then each round's mean, in microseconds. */

#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

/* A round that takes longer than this (a launch that never ends) stops the measurement. */
enum { kRoundDeadlineSeconds = 600 };
static pid_t current_child = 0;

static void GiveUp(int signal_number) {
  (void)signal_number;
  static const char message[] = "launch_spawner: a round did not end within its deadline\n";
  if (current_child > 0) kill(current_child, SIGKILL);
  if (write(2, message, sizeof message - 1) < 0) _exit(2);
  _exit(2);
}

static double Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

static int CompareDoubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* The mean time per launch of one round, in microseconds. */
static double Round(const char* directory, const char* program, int launches,
                    const posix_spawn_file_actions_t* actions) {
  if (chdir(directory) != 0) {
    perror(directory);
    exit(2);
  }
  char* const arguments[] = {(char*)program, NULL};
  alarm(kRoundDeadlineSeconds);
  const double start = Now();
  for (int i = 0; i < launches; ++i) {
    pid_t child;
    int status;
    if (posix_spawn(&child, program, actions, NULL, arguments, environ) != 0) {
      perror(program);
      exit(2);
    }
    current_child = child;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "%s: a launch did not end with status 0\n", program);
      exit(2);
    }
  }
  const double mean = (Now() - start) / launches;
  alarm(0);
  return mean;
}

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 3) % 2 != 0) {
    fprintf(stderr, "usage: %s ROUNDS LAUNCHES DIRECTORY PROGRAM [DIRECTORY PROGRAM]...\n", argv[0]);
    return 2;
  }
  const int rounds = atoi(argv[1]), launches = atoi(argv[2]);
  const int programs = (argc - 3) / 2;
  double* means = calloc((size_t)(rounds * programs), sizeof *means);
  signal(SIGALRM, GiveUp);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (int round = 0; round < rounds; ++round) {
    for (int p = 0; p < programs; ++p) {
      means[p * rounds + round] = Round(argv[3 + 2 * p], argv[4 + 2 * p], launches, &actions);
    }
  }
  for (int p = 0; p < programs; ++p) {
    double* own = means + p * rounds;
    double sorted[rounds];
    for (int round = 0; round < rounds; ++round) sorted[round] = own[round];
    qsort(sorted, (size_t)rounds, sizeof *sorted, CompareDoubles);
    const double median = rounds % 2 ? sorted[rounds / 2]
                                     : (sorted[rounds / 2 - 1] + sorted[rounds / 2]) / 2;
    printf("%.1f", median);
    for (int round = 0; round < rounds; ++round) printf(" %.1f", own[round]);
    printf("\n");
  }
  return 0;
}
