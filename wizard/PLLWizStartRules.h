// PLLWizStartRules: what the wizard's start page decides about the kind of design and the chip chosen on it.
#pragma once

#include <string>
#include <vector>

class PLLChipData;
class PLLContext;

namespace PLLWizStartRules {

// The kinds of design, as the radio group numbers them.
constexpr int kGeneral = 0;
constexpr int kComplex = 1;
constexpr int kRestricted = 2;
constexpr const char* kChooseLater = "choose later";
constexpr const char* kEndOfLifeNote = "Not recommended for new designs\r\nVisit chip webpage for status";

// The kind a visit starts with, from moving forward, re-configuring and a
// chip chosen on this page before; `storedKind` is the profile's last kind.
// Clears `showEndOfLife`, or for a chip chosen before sets it from the chip.
int DecideKind(bool forward, bool reconfiguring, bool preselected, int current, int storedKind,
               bool restrictedChipsExist, const PLLContext& design, int* showEndOfLife);

// The maker's modulator and converter parts go to the complex list, the rest
// to the general list after "choose later"; both keep the names' order.
void SplitChipNames(const std::vector<std::string>& names, std::vector<std::string>& general,
                    std::vector<std::string>& complex);
// True when the kind of a chip chosen in the selector guide is the complex one.
bool IsComplexGuideChoice(const std::string& name);
bool IsRealChip(const std::string& name);
bool IsConverterChip(const PLLContext& design);

std::string EndOfLifeNote(const PLLChipData& chip);
// The note under a general chip, by its chip-type code.
std::string GeneralChipNote(int chipCode);

// What leaving the page writes for the chosen name (CanLeave's commit): the
// restricted mark, the chip and its library file, and the chip's wizard
// defaults. Returns the message of a defaults block that does not read
// (the design then has no defaults), else empty.
std::string CommitChoice(PLLContext& design, int kind, const std::string& name,
                         const std::string& libraryFile);

}  // namespace PLLWizStartRules
