#pragma once
// The keeper of one captured run: a process forked from this one (never
// exec'd, so it makes system calls only) that starts the program and answers
// for everything the program starts.
//
// Nothing the program starts may outlive the run, and a process that puts
// itself into a group or session of its own escapes a kill of the program's
// group. So the keeper makes itself the reaper of its descendants
// (PR_SET_CHILD_SUBREAPER): whatever the program leaves behind is handed to
// the keeper when its parent ends, never to init, and stays among the
// keeper's descendants. When the run is over, the keeper kills the program's
// group, then again and again every child it has, until none is left; a
// process that loses its parent meanwhile becomes the keeper's child and goes
// in the next round. Only children not yet reaped are signalled, and the
// group only while its leader is not reaped: none of those ids can belong to
// another process by then.
//
// The run is over when the program has ended or stopped, or when this
// process lets go of the lifeline: by closing its end, or by ending in any
// way at all (a fatal signal, SIGKILL), since the kernel closes it then.
// The keeper itself takes no signal but SIGKILL.

#include <sys/types.h>

#include "term/sys/exec_plan.hpp"
#include "term/sys/owned_fd.hpp"

namespace term {

struct RunKeeper {
  pid_t pid = -1;
  OwnedFd lifeline;  // closing it ends the run
  OwnedFd report;    // how the program ended; at its end the keeper has exited
};

// How the program ended, as the keeper reports it.
struct KeeperReport {
  enum class Kind { None, StartFailed, Ended };
  Kind kind = Kind::None;  // None: the keeper ended without a report
  int startErrno = 0;
  int code = 0;          // the si_code of the program's end (CLD_EXITED, CLD_KILLED, ...)
  int status = 0;        // its si_status: the exit code or the signal
  int keeperStatus = 0;  // the keeper's own wait status
};

// Starts a keeper that runs `plan` with standard input from /dev/null, its
// output (and error, when `mergeStderr`) into `outWrite`, in a session of its
// own. Returns 0, or the errno of a failed pipe or fork.
int startRunKeeper(const ExecPlan& plan, int outWrite, bool mergeStderr, RunKeeper& keeper);

// Waits for the keeper's report and for the keeper to end: by then nothing
// of the run is left.
KeeperReport finishRunKeeper(RunKeeper& keeper);

}  // namespace term
