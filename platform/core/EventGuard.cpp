// The one catch between the program's work and the event loop.
#include "platform/core/EventGuard.h"

#include <new>
#include <stdexcept>

#include "platform/core/MessageSink.h"

namespace platform {

namespace {

std::string DefaultDescription(std::exception_ptr thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "An unexpected error occurred";
  }
}

FailureDescriber& Describer() {
  static FailureDescriber describer = nullptr;
  return describer;
}

}  // namespace

FailureDescriber SetFailureDescriber(FailureDescriber describer) {
  FailureDescriber previous = Describer();
  Describer() = describer;
  return previous;
}

std::string DescribeFailure(std::exception_ptr thrown) {
  if (!thrown) return {};
  // A describer that itself throws must not take the guard down with it.
  try {
    if (FailureDescriber describer = Describer()) return describer(thrown);
  } catch (...) {
  }
  return DefaultDescription(thrown);
}

bool RunGuarded(const std::function<void()>& work, const std::string& context) {
  try {
    if (work) work();
    return true;
  } catch (...) {
    const std::string reason = DescribeFailure(std::current_exception());
    MessageBox box;
    box.text = context.empty() ? reason : context + ": " + reason;
    box.icon = MessageIcon::Error;
    // Showing the box is the last thing the guard does; a sink that fails cannot be reported through itself.
    try {
      ShowMessageBox(box);
    } catch (...) {
    }
    return false;
  }
}

}  // namespace platform
