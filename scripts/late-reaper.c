/* Process 1 of a PID namespace that reaps orphans only every few seconds, as process 1 does on
 * some machines: an orphan that ends stays a zombie until the next round. Run by
 * scripts/with-late-reaping.
 *
 *   late-reaper SECONDS COMMAND [ARGUMENT...]
 *
 * Starts COMMAND, passes SIGINT, SIGTERM and SIGHUP on to it, and every SECONDS reaps whatever
 * has ended; once COMMAND itself is reaped, it exits with COMMAND's status (128 + the signal
 * when a signal ended it). */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static volatile pid_t command = 0;

static void pass_on(int signal_number) {
  if (command > 0) kill(command, signal_number);
}

int main(int argc, char** argv) {
  if (argc < 3 || atoi(argv[1]) <= 0) {
    fprintf(stderr, "usage: late-reaper SECONDS COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const int seconds = atoi(argv[1]);
  struct sigaction action = {.sa_handler = pass_on};
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, NULL);
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGHUP, &action, NULL);
  const pid_t child = fork();
  if (child < 0) {
    perror("late-reaper: fork");
    return 1;
  }
  if (child == 0) {
    execvp(argv[2], argv + 2);
    perror(argv[2]);
    _exit(127);
  }
  command = child;
  for (;;) {
    /* The whole interval, signals or not. */
    struct timespec rest = {.tv_sec = seconds, .tv_nsec = 0};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
    int status;
    pid_t ended;
    int command_status = -1;
    while ((ended = waitpid(-1, &status, WNOHANG)) > 0) {
      if (ended == child) command_status = status;
    }
    if (command_status >= 0) {
      if (WIFEXITED(command_status)) return WEXITSTATUS(command_status);
      return 128 + WTERMSIG(command_status);
    }
  }
}
