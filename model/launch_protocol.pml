/*
 * The launch protocol of launch-limiter as SPIN sees it: N copies sharing the four files of one
 * directory, each taking the same file-level steps in the same order as LaunchSequence in
 * launch/launch_sequence.cpp (with Lock and Unlock from launch/file_mutex.cpp and the counter
 * operations from launch/counter_store.hpp).
 *
 * Switches (spin -D...):
 *   N=3, L=1             copies and the limit in "cnt.dat"
 *   KILLS                a killer may end any one copy between any two of its steps
 *   FAULT_STALE_GIVEBACK give-back writes the count this copy wrote when recording, plus one
 *   FAULT_TEST_THEN_CREATE a lock is taken by a test for the file and then a plain create
 *   FAULT_LEAVE_BELOW_ZERO the waiting loop is left only once the count is below zero
 *   FAULT_TRUNCATING_REWRITE "cur.dat" is rewritten by an open that truncates, then a write
 *   FAULT_END_TOO_EARLY  (a fault of the checker) a copy queued for the main lock counts as
 *                        still even while "base.mutex" is absent
 *   FAULT_END_NEVER      (a fault of the checker) the waiting copy counts as still only at 0
 *   STATUS_RULES         checks the rules by which --status calls a lock stale (with KILLS)
 *   FAULT_STATUS_IGNORES_COUNTER_LOCK (a fault of those rules) base.mutex is called stale while
 *                        the copies spin, whether or not cur.mutex is held
 *
 * What a step is: one system call on a shared file, or a read of "cur.dat" right after its
 * open (nothing else can change the file between the two while the copy holds "cur.mutex").
 * Close, progress lines and arithmetic touch no shared file and are folded into the step
 * before them. A failed exclusive create changes nothing, so the retry is a loop that goes
 * back to the same state.
 *
 * Every copy's position is pc[copy]: the last step it has completed (the step ids below).
 */

#ifndef N
#define N 3
#endif
#ifndef L
#define L 1
#endif

/* Step ids: each names the statement of LaunchSequence it stands for. */
#define START 0             /* not yet started, or retrying Lock(CounterLock) of the recording */
#define REC_LOCKED 1        /* Lock(CounterLock): "cur.mutex" created */
#define REC_CREATED 2       /* OpenOrInitialise, handler: "cur.dat" was missing, created empty */
#define REC_INIT_WRITTEN 3  /* OpenOrInitialise, handler: Limit written at offset 0 */
#define REC_INIT_TRUNC 4    /* OpenOrInitialise, handler: truncated to the bytes written, closed */
#define REC_READ 5          /* OpenOrInitialise's open, ReadRemaining */
#define REC_WRITTEN 6       /* WriteRemaining: Remaining - 1 written at offset 0 (unit taken) */
#define REC_TRUNC 7         /* WriteRemaining: truncated, closed; M1 written */
#define REC_UNLOCKED 8      /* Unlock(CounterLock); M2 written; retrying Lock(MainLock) */
#define MAIN_LOCKED 9       /* Lock(MainLock): "base.mutex" created */
#define WAIT_LOCKED 10      /* waiting loop: Lock(CounterLock) */
#define WAIT_READ 11        /* waiting loop: OpenCounterFile, ReadRemaining */
#define WAIT_PASSED 12      /* waiting loop: Remaining > 0, cleanup Unlock(CounterLock); M3 */
#define WAIT_LEFT 13        /* waiting loop: Remaining <= 0, break, cleanup Unlock(CounterLock) */
#define WAIT_FAILED 14      /* waiting loop: "cur.dat" missing, cleanup Unlock, process stops */
#define BACK_LOCKED 15      /* give-back: Lock(CounterLock) */
#define BACK_CREATED 16     /* give-back OpenOrInitialise, handler: created empty */
#define BACK_INIT_WRITTEN 17 /* give-back OpenOrInitialise, handler: Limit written */
#define BACK_INIT_TRUNC 18  /* give-back OpenOrInitialise, handler: truncated, closed */
#define BACK_READ 19        /* give-back: OpenOrInitialise's open, ReadRemaining */
#define BACK_WRITTEN 20     /* give-back WriteRemaining: Remaining + 1 written (unit returned) */
#define BACK_TRUNC 21       /* give-back WriteRemaining: truncated, closed */
#define BACK_UNLOCKED 22    /* Unlock(CounterLock); M4 written */
#define ENDED 23            /* Unlock(MainLock); M5 written; LaunchSequence returns */
#define REC_EMPTIED 24      /* FAULT_TRUNCATING_REWRITE: the recording's open emptied "cur.dat" */
#define BACK_EMPTIED 25     /* FAULT_TRUNCATING_REWRITE: the give-back's open emptied it */
#define NOBODY 255

/* The four files. "cnt.dat" is never written: it is the constant L. */
bool curMutex;  /* "cur.mutex" exists */
bool baseMutex; /* "base.mutex" exists */
bool curExists; /* "cur.dat" exists */
byte curSize;   /* its length in bytes: 0 is an empty file, which reads as 0 */
short curVal;   /* the number at its start, followed by a line end */

/* Bookkeeping for the properties; it changes no step of a copy. */
byte pc[N];
byte taken;              /* units recorded in "cur.dat" and not given back (killed copies too) */
byte ended;              /* copies that returned from LaunchSequence */
byte victim = NOBODY;    /* the killed copy */
byte killedAt = NOBODY;  /* its pc when it was killed */
bool killerDone;         /* the killer has made its choice (or does not exist) */

#define READVAL curVal /* kept 0 while the file is empty */
#define TEXTLEN(v) ((v) < 0 -> ((v) > -10 -> 3 : 4) : ((v) < 10 -> 2 : 3))

#define HOLDS_CUR(p) \
  (((p) >= REC_LOCKED && (p) <= REC_TRUNC) || (p) == WAIT_LOCKED || (p) == WAIT_READ || \
   ((p) >= BACK_LOCKED && (p) <= BACK_TRUNC) || (p) == REC_EMPTIED || (p) == BACK_EMPTIED)
#define HOLDS_BASE(p) ((p) >= MAIN_LOCKED && (p) <= BACK_UNLOCKED && (p) != WAIT_FAILED)
#define HOLDS_UNIT(p) (((p) >= REC_WRITTEN && (p) <= BACK_INIT_TRUNC) || (p) == BACK_READ || \
                       (p) == BACK_EMPTIED)
#define WAITS_CUR(p) ((p) == START || (p) == MAIN_LOCKED || (p) == WAIT_PASSED || (p) == WAIT_LEFT)
#define LIVE(i) (victim != (i))

/* A lock: exclusive create, retried at once while the file exists (Lock in file_mutex.cpp). */
inline takeLock(m, step) {
#ifdef FAULT_TEST_THEN_CREATE
  do
  :: m -> skip
  :: !m -> break
  od;
  atomic { m = true; pc[_pid] = step }
#else
  do
  :: atomic { m -> skip }                     /* EEXIST: try again at once */
  :: atomic { !m -> m = true; pc[_pid] = step; break }
  od
#endif
}

/* Unlock: the unlink of the lock file. */
inline releaseLock(m, step) {
  atomic { m = false; pc[_pid] = step }
}

/* The rewrite of "cur.dat" in place: open for writing without truncation (no change to an
   existing file), write the number and a line end at offset 0, truncate to the bytes written,
   close. Between the write and the truncate, bytes of a longer old text may follow the new
   line end; they stand on a later line, which a read skips. */
inline rewrite(v, emptied, written, truncated, units) {
#ifdef FAULT_TRUNCATING_REWRITE
  atomic { curExists = true; curSize = 0; curVal = 0; pc[_pid] = emptied };
#endif
  atomic {
    curVal = v;
    curSize = (curSize > TEXTLEN(v) -> curSize : TEXTLEN(v));
    curExists = true;
    taken = taken + units;
    pc[_pid] = written
  };
  atomic { curSize = TEXTLEN(v); pc[_pid] = truncated }
}

/* OpenOrInitialise, then ReadRemaining. Only a missing "cur.dat" is created from the limit:
   the open for writing creates it empty, then the limit is written and the file truncated. */
inline openOrInitialiseAndRead(created, initWritten, initTrunc, emptied, read) {
  if
  :: atomic { !curExists -> curExists = true; curSize = 0; curVal = 0; pc[_pid] = created };
     rewrite(L, emptied, initWritten, initTrunc, 0)
  :: else
  fi;
  atomic { rem = READVAL; pc[_pid] = read }
}

active [N] proctype Copy() {
  short rem;       /* Remaining */
  short recorded;  /* Remaining as written when the launch was recorded */

  {
    /* launch_sequence.cpp: Lock(CounterLock) before recording the launch */
    takeLock(curMutex, REC_LOCKED);
    /* OpenOrInitialise(); ReadRemaining(); */
    openOrInitialiseAndRead(REC_CREATED, REC_INIT_WRITTEN, REC_INIT_TRUNC, REC_EMPTIED, REC_READ);
    /* Remaining = WrappingAdd(Remaining, -1); WriteRemaining(); WriteProgressLine(M1) */
    rem = rem - 1;
    recorded = rem;
    rewrite(rem, REC_EMPTIED, REC_WRITTEN, REC_TRUNC, 1);
    /* Unlock(CounterLock); WriteProgressLine(M2) */
    releaseLock(curMutex, REC_UNLOCKED);
    /* Lock(MainLock) */
    takeLock(baseMutex, MAIN_LOCKED);

    /* The waiting loop, each pass inside the cleanup block that unlocks the counter lock. */
    do
    :: takeLock(curMutex, WAIT_LOCKED);
       if
       :: atomic { !curExists -> curMutex = false; pc[_pid] = WAIT_FAILED };  /* OpenCounterFile fails */
          goto stopped
       :: atomic { curExists -> rem = READVAL; pc[_pid] = WAIT_READ }        /* ReadRemaining */
       fi;
       if
#ifdef FAULT_LEAVE_BELOW_ZERO
       :: rem < 0 -> releaseLock(curMutex, WAIT_LEFT); break
       :: else -> releaseLock(curMutex, WAIT_PASSED)
#else
       :: rem <= 0 -> releaseLock(curMutex, WAIT_LEFT); break  /* break; the cleanup unlocks */
       :: else -> releaseLock(curMutex, WAIT_PASSED)           /* end of block: cleanup; M3 */
#endif
       fi
    od;

    /* Give the unit back: Lock(CounterLock); OpenOrInitialise(); ReadRemaining(); */
    takeLock(curMutex, BACK_LOCKED);
    openOrInitialiseAndRead(BACK_CREATED, BACK_INIT_WRITTEN, BACK_INIT_TRUNC, BACK_EMPTIED,
                            BACK_READ);
#ifdef FAULT_STALE_GIVEBACK
    rem = recorded;
#endif
    /* Remaining = WrappingAdd(Remaining, 1); WriteRemaining(); */
    rem = rem + 1;
    rewrite(rem, BACK_EMPTIED, BACK_WRITTEN, BACK_TRUNC, -1);
    /* Unlock(CounterLock); WriteProgressLine(M4) */
    releaseLock(curMutex, BACK_UNLOCKED);
    /* Unlock(MainLock); WriteProgressLine(M5); return */
    atomic { baseMutex = false; pc[_pid] = ENDED; ended++ }
stopped:
    skip
  } unless { victim == _pid }
}

#ifdef KILLS
#define KILL(i) pc[i] != ENDED && pc[i] != WAIT_FAILED -> victim = i; killedAt = pc[i]
/* Ends one copy of its choice at any moment (a signal with its default action), or none. */
active proctype Killer() {
  atomic {
    if
    :: true
    :: KILL(0)
    :: KILL(1)
    :: KILL(2)
#if N == 4
    :: KILL(3)
#endif
    fi;
    killerDone = true
  }
}
#else
init {
  killerDone = true
}
#endif

/* Mutual exclusion: at most one live copy between taking and releasing each lock. */
#define LIVE_HOLDS(i, H) (LIVE(i) && H(pc[i]))
#if N == 3
#define COUNT(H) (LIVE_HOLDS(0, H) + LIVE_HOLDS(1, H) + LIVE_HOLDS(2, H))
#elif N == 4
#define COUNT(H) (LIVE_HOLDS(0, H) + LIVE_HOLDS(1, H) + LIVE_HOLDS(2, H) + LIVE_HOLDS(3, H))
#else
#error "N must be 3 or 4"
#endif
#define MUTEX (COUNT(HOLDS_CUR) <= 1 && COUNT(HOLDS_BASE) <= 1)

/* Conservation: while "cur.mutex" is free, "cur.dat" holds L minus the units taken. */
#define CONSERVED (curMutex || (curExists && READVAL == L - taken) || (!curExists && taken == 0))

active proctype Safety() {
end:
  atomic { !(MUTEX && CONSERVED) -> assert(MUTEX); assert(CONSERVED) }
}

#ifdef STATUS_RULES
/*
 * The rules of --status (status/verdict.cpp). It watches the copies it finds: one that is given
 * processor time and reads nothing retries a lock whose file stays, for a holder of a lock would
 * read or release it at once. Here such a copy is one at a retry whose lock exists: on cur.mutex
 * (recording, a pass or the give-back), or queued on base.mutex. Copies that ended, stopped on a
 * failure or were killed are not found. When every copy found spins:
 * - a cur.mutex that exists is held by the killed copy: stale;
 * - a base.mutex that exists while cur.mutex does not is held by the killed copy: stale, and
 *   the count is the limit less the queued copies' units, less the killed copy's if it held one
 *   (the recovery rows "right" and "one too low").
 * With cur.mutex held, a copy spinning on it may be the holder of base.mutex: no rule applies
 * to base.mutex then.
 */
#define UNSEEN(i) (!LIVE(i) || pc[i] == ENDED || pc[i] == WAIT_FAILED)
#define SPINS_ON_CUR(i) (LIVE(i) && WAITS_CUR(pc[i]) && curMutex)
#define QUEUED(i) (LIVE(i) && pc[i] == REC_UNLOCKED && baseMutex)
#define SPINS(i) (UNSEEN(i) || SPINS_ON_CUR(i) || QUEUED(i))
#if N == 3
#define ALL_SPIN (SPINS(0) && SPINS(1) && SPINS(2))
#define QUEUED_COUNT (QUEUED(0) + QUEUED(1) + QUEUED(2))
#else
#define ALL_SPIN (SPINS(0) && SPINS(1) && SPINS(2) && SPINS(3))
#define QUEUED_COUNT (QUEUED(0) + QUEUED(1) + QUEUED(2) + QUEUED(3))
#endif
#define KILLED_HOLDING(H) (victim != NOBODY && H(killedAt))
#define RULE_COUNTER_LOCK (!(curMutex && ALL_SPIN) || KILLED_HOLDING(HOLDS_CUR))
#ifdef FAULT_STATUS_IGNORES_COUNTER_LOCK
#define BASE_RULE_APPLIES (baseMutex && ALL_SPIN)
#else
#define BASE_RULE_APPLIES (baseMutex && !curMutex && ALL_SPIN)
#endif
#define RULE_MAIN_LOCK (!BASE_RULE_APPLIES || KILLED_HOLDING(HOLDS_BASE))
#define RULE_COUNT \
  (!BASE_RULE_APPLIES || curMutex || \
   (curExists && READVAL == L - QUEUED_COUNT - KILLED_HOLDING(HOLDS_UNIT)))

active proctype StatusRules() {
end:
  atomic {
    !(RULE_COUNTER_LOCK && RULE_MAIN_LOCK && RULE_COUNT) ->
    assert(RULE_COUNTER_LOCK);
    assert(RULE_MAIN_LOCK);
    assert(RULE_COUNT)
  }
}
#endif

/*
 * End states. A copy is still when nothing it can do changes a file again: it has ended or
 * was killed, it retries a lock whose file stays (its holder is killed, or holds the main lock
 * and is still itself), or it holds the main lock and passes through the waiting loop with the
 * count above zero while no other copy can change the count. With every copy still, the files
 * keep their contents for ever (the waiting copy's passes only create and remove "cur.mutex").
 */
#if defined(FAULT_END_TOO_EARLY)
#define QUEUED_STILL(i) (pc[i] == REC_UNLOCKED)
#else
#define QUEUED_STILL(i) (pc[i] == REC_UNLOCKED && baseMutex)
#endif
#if defined(FAULT_END_NEVER)
#define PASSING_STILL (READVAL == 0)
#else
#define PASSING_STILL (READVAL > 0)
#endif
#define STILL(i) \
  (!LIVE(i) || pc[i] == ENDED || pc[i] == WAIT_FAILED || QUEUED_STILL(i) || \
   (WAITS_CUR(pc[i]) && curMutex) || \
   ((pc[i] == MAIN_LOCKED || pc[i] == WAIT_PASSED) && !curMutex && curExists && PASSING_STILL))
#if N == 3
#define ALL_STILL (STILL(0) && STILL(1) && STILL(2))
#else
#define ALL_STILL (STILL(0) && STILL(1) && STILL(2) && STILL(3))
#endif
#define AT_END (killerDone && ALL_STILL)

#define VICTIM_HELD_UNIT (victim != NOBODY && HOLDS_UNIT(killedAt))
#define TRUE_COUNT (L - taken + VICTIM_HELD_UNIT)
#define SETTLED \
  (ended == N - L + 1 && curExists && READVAL == 1 && taken == L - 1 && baseMutex == (L > 1))

/*
 * Prints each end state once it is reached (pan compiled with -DPRINTF), then checks that
 * nothing in it changes any more. Without kills, every end state must be the settled one.
 */
active proctype EndState() {
  bool sCur, sBase, sExists;
  byte sSize, sEnded;
  short sVal;
  atomic {
    AT_END ->
    /* A missing "cur.dat" counts as the limit: the next copy creates it from "cnt.dat". */
    printf("END killed=%d curmutex=%d basemutex=%d basemutex_holder_live=%d ", killedAt,
           curMutex, baseMutex, COUNT(HOLDS_BASE));
    printf("curdat=%d bytes=%d extra=%d value=%d distance=%d ended=%d waiting=%d\n", curExists,
           curSize, (curSize == 0 -> 0 : curSize - TEXTLEN(curVal)), curVal,
           (curExists -> curVal : L) - TRUE_COUNT, ended, N - ended - (victim != NOBODY));
#ifndef KILLS
    assert(SETTLED);
#endif
    sCur = curMutex;
    sBase = baseMutex;
    sExists = curExists;
    sSize = curSize;
    sVal = curVal;
    sEnded = ended
  };
end:
  atomic {
    (sCur && !curMutex) || sBase != baseMutex || sExists != curExists || sSize != curSize ||
    sVal != curVal || sEnded != ended -> assert(false)
  }
}

/*
 * Outcome. Weak fairness (pan -f) keeps every copy stepping, but a retried create can still
 * lose every race for ever: the lock has no queue, and the copy holding the main lock takes
 * "cur.mutex" again and again. So one more assumption is made, which any fair scheduler meets:
 * copies do not wait to record their launch for ever while "cur.mutex" is free again and again.
 * (Starving at any other retry is not assumed away: the check would find it.)
 */
#define AT(i, s) (pc[i] == s && LIVE(i))
#if N == 3
#define ANY_AT(s) (AT(0, s) || AT(1, s) || AT(2, s))
#else
#define ANY_AT(s) (AT(0, s) || AT(1, s) || AT(2, s) || AT(3, s))
#endif
#define RECORDING_WAITS ANY_AT(START)
#define RECORDING_CAN_TAKE (ANY_AT(START) && !curMutex)
#define FAIR_RECORDING ([]<> !RECORDING_WAITS || <>[] !RECORDING_CAN_TAKE)

#if defined(OUTCOME)
ltl outcome { FAIR_RECORDING -> <>[] SETTLED }
#elif defined(OUTCOME_UNFAIR)
ltl outcome_unfair { <>[] SETTLED }
#elif defined(REACHES_END)
ltl reaches_end { FAIR_RECORDING -> <> AT_END }
#endif
