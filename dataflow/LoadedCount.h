// Refusing, while a record loads, a numeric parameter whose value means a whole count but is not one the
// count can hold.
#pragma once

class ELDouble;
namespace platform {
class Archive;
}

// Fails the load (Archive::Fail) unless the parameter just read holds a number from low to high, naming the
// record, the parameter, the stored value and the range.
void CheckLoadedCount(const platform::Archive& ar, const char* record, const ELDouble& p, int low, int high);
