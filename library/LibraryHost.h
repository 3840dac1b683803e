// The application services the library code uses: folders, messages, the error dialog and the text editor.
#pragma once

#include <string>
#include <vector>

class LibraryFileErrorDlg;

// Where one family of libraries lives and how it is stored.
struct LibraryLocation {
  int locationKind;
  int scrambleKind;
  int alternativeFolderKind;
  int mainFolderKind;
  int defaultFormat;
};

// Kinds 0 and 1 have their own record; every other kind gets kind 0's.
LibraryLocation GetLibraryLocation(int locationKind);

// The installed VCO libraries are scrambled.
int GetVCOLibraryFormat();

// Folder kinds of GetAppPath that the library code uses.
enum LibraryFolderKind {
  kChipLibraryFolder = 2,
  kVCOLibraryFolder = 3,
  kReferenceLibraryFolder = 4,
  kPrescalerLibraryFolder = 5,
  kOpAmpLibraryFolder = 6,
  kVCOTextFolder = 7,
  kMaskLibraryFolder = 8,  // the user's plot-mask libraries, changed by the mask editor
  kRestrictedChipFolder = 9,
  kProgramDataFolder = 10,
  kNoFolder = 11,
};

// The program installs its own host at start-up; tests install theirs. The
// default takes folders from the shell, shows messages through the platform's
// message sink, tells the error dialog as a message box and starts the
// installation's text editor.
class LibraryHost {
 public:
  virtual ~LibraryHost() = default;

  // A folder ending in '/', or an empty text for a kind without a folder.
  virtual std::string GetAppPath(int folderKind);

  // A message box with an OK button; an empty caption takes the program's name.
  virtual void ShowMessage(const std::string& text, const std::string& caption = {});

  // Shows the library-file error dialog modally; returns its result
  // (LibraryFileErrorDlg::kOk or kEditFile).
  virtual int ShowLibraryFileError(LibraryFileErrorDlg& dialog);

  // Opens the file in the text editor at a byte position and waits for it.
  virtual void OpenTextEditorAtLine(const std::string& path, int position);

  // Runs a program from its argument vector (argv[0] the program) and waits for it to end; false when
  // it could not be started.
  virtual bool RunProgram(const std::vector<std::string>& argv);

  // Starts the library editor on one model of a library of the VCO folder (mode "-m") or of the
  // reference folder (mode "-r") and waits for it to end. The mode and the model travel as one argument.
  // False, after a message, when the start fails; false at once for a library outside that folder.
  bool RunLibraryEditor(const std::string& libraryPath, const char* mode, const std::string& model);
  // The library editor's program, relative to the installation folder.
  static constexpr const char* kLibraryEditorProgram = "bin/kestrane";

  // True when `path` lies inside one of the user's library folders (the
  // chip, restricted chip, VCO, reference, prescaler and op-amp folders): the
  // only places whose files the library code may change.
  bool IsInUserLibraryFolder(const std::string& path);
};

LibraryHost& GetLibraryHost();
// Installs `host` (not owned); null restores the default host.
void SetLibraryHost(LibraryHost* host);
