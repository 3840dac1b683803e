// PLLWizBasicsRules: the rules of the starting-options page: its four choices and the wizard defaults
// library.
#pragma once

#include <memory>
#include <string>

class ELTemplateLibrary;
class LibraryObject;
class PLLContext;

// Holds no widget: the page binds its four radio groups to the indices.
class PLLWizBasicsRules {
 public:
  static constexpr const char* kLibraryFile = "wizdefaults.lib";
  static constexpr const char* kTemplate = "WizardDefaults";
  static constexpr int kTranslationOptionsPageId = 352;
  static constexpr int kFrequencyPageId = 225;

  // Which radios the user may choose.
  struct Enabled {
    bool range, single, integerN, fractionalN, channelCheck;
  };

  explicit PLLWizBasicsRules(PLLContext& design);
  ~PLLWizBasicsRules();
  PLLWizBasicsRules(const PLLWizBasicsRules&) = delete;
  PLLWizBasicsRules& operator=(const PLLWizBasicsRules&) = delete;

  // Opens the defaults library on first use, then takes the choices: the
  // fresh answers, the chip's, or the record's.
  void Load(bool forward);
  Enabled GetEnabled() const;
  // Puts the choices into the record; also when the page is left with Back.
  void Exchange();
  // A tutorial design keeps its basics: 0, after putting them back and
  // saying so, when a choice differs.
  int Validate(bool forward);
  // Gives a record without chip defaults the library's generic set, and
  // reads the set it gave again when the kind of design has changed since; a
  // set that cannot be read is reported and the record keeps what it had.
  void Store();
  int NextPageId() const { return loopType == 1 ? kTranslationOptionsPageId : kFrequencyPageId; }

  // 1 when the defaults library was read; the path it was looked for at.
  int LibraryOpen() const { return libraryOpen_; }
  std::string LibraryPath() const;

  // 0 range, 1 single frequency.
  int outputKind = -1;
  // 0 integer-N, 1 fractional-N.
  int pllType = -1;
  // 0 check all channels, 1 do not.
  int channelCheck = -1;
  // 0 conventional, 1 translation loop.
  int loopType = -1;

 private:
  void OpenLibrary();

  PLLContext& design_;
  std::unique_ptr<ELTemplateLibrary> library_;
  int libraryOpen_ = 0;
  // The generic set this page gave the record and the kind it was read for;
  // a chip's own defaults are never this set.
  std::weak_ptr<LibraryObject> generic_;
  int genericType_ = -1;
};
