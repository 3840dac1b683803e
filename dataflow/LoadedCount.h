// Refusing, while a record loads, a numeric parameter whose value its owner would refuse when typed: a
// count it cannot hold, a value that must be above 0, a range whose ends are the wrong way round.
#pragma once

class ELDouble;
namespace platform {
class Archive;
}

// Whether the count may be typed with a fraction (points per decade, whose integer part is taken) or is
// whole wherever it comes from (a modulator order).
enum class CountKind { Truncated, Whole };

// Fails the load (Archive::Fail) unless the parameter just read holds a number from low to high, and a whole
// one for a Whole count, naming the record, the parameter, the stored value and the range.
void CheckLoadedCount(const platform::Archive& ar, const char* record, const ELDouble& p, int low, int high,
                      CountKind kind = CountKind::Truncated);

// Fails the load unless the parameter just read holds a finite number above 0.
void CheckLoadedPositive(const platform::Archive& ar, const char* record, const ELDouble& p);
// Fails the load when `low` holds more than `high`.
void CheckLoadedOrder(const platform::Archive& ar, const char* record, const ELDouble& low,
                      const ELDouble& high);
