// Starting other programs from an argument vector, detached or waiting for them to end.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ProcessResult {
  bool started = false;  // false: the program could not be started (see error)
  int exitCode = -1;     // the exit code, once a waited-for program has exited normally
  bool crashed = false;  // a waited-for program was ended by a signal
  std::string error;     // why it did not start or did not end normally; empty otherwise
};

// argv[0] is the program, a path or a name looked up in PATH; every element is
// passed to it exactly as it stands (no shell, no quoting, no splitting).
// An empty `workingDir` keeps the current folder.
ProcessResult RunAndWait(const std::vector<std::string>& argv, const std::string& workingDir = {});
// Starts the program and returns at once; the program outlives the caller.
ProcessResult StartDetached(const std::vector<std::string>& argv, const std::string& workingDir = {});

}  // namespace platform
