// Keeps number text independent of the user's locale.
#pragma once

namespace platform {

// Resets LC_NUMERIC to "C". The GUI toolkit sets the whole process locale
// from the environment when it starts; a German desktop would otherwise turn
// every printed decimal point into a comma and make stored files unreadable.
// Called once by every program right after its toolkit object exists.
void UseCNumericLocale();

// True when LC_NUMERIC is "C" (or its alias "POSIX").
// Number text that must not depend on either goes through NumberText.h.
bool NumericLocaleIsC();

}  // namespace platform
