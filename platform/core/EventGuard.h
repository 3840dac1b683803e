// The guard around every piece of work the event loop starts: a command, an open, a drop, a posted call.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace platform {

// The text a user is shown for what a piece of work threw. The program
// installs one that knows its own error records; without one, standard
// exceptions give their what() and anything else a fixed text.
using FailureDescriber = std::string (*)(std::exception_ptr thrown);
// Installs `describer` (null puts the default back) and returns the one it replaces.
FailureDescriber SetFailureDescriber(FailureDescriber describer);
std::string DescribeFailure(std::exception_ptr thrown);

// Runs the work. Whatever it throws goes no further: it is shown in an error
// box through the message sink, its text after `context` and ": " when a
// context is given. False when the work threw.
bool RunGuarded(const std::function<void()>& work, const std::string& context = {});
// The context of a command's failure.
constexpr const char* kCommandFailed = "The command could not be completed";

}  // namespace platform
