// Reading the text form of object templates into the templates the template file holds.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class ELObjTemplateManager;

// A fault in a source: the file, the line (from 1) and what is wrong.
class TemplateSourceError : public std::runtime_error {
 public:
  TemplateSourceError(const std::string& file, int line, const std::string& message);
  const std::string& File() const { return file_; }
  int Line() const { return line_; }
  const std::string& Message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// The source form. A line holds words separated by blanks; a word is bare or
// a "quoted text" (\" and \\ inside), and key=value attaches a value (bare
// or quoted) to a key. '#' starts a comment outside quotes. Blocks close with
// a line holding only "end".
//
//   template NAME
//     double NAME [attributes]
//     string NAME [attributes]
//     options NAME [attributes]
//       option IDENTIFIER VALUENAME TEXT      (identifier: decimal or 0x hex bit value)
//     end
//     selector NAME [attributes]
//       selection TEXT [order=N] [require=A;B] [exclude=C]
//     end
//     switch NAME                             (NAME: an options or selector member above)
//       case IDENTIFIER TEXT
//         members...
//       end
//     end
//   end
//
// Attributes: the flag words int autoprec nonzero engmult omit_ok hidden bold
// spc input separator multiples noise onoff montecarlo, and the keys lib=
// (library name, the member name when not given), def=, min= or gtmin=,
// max= or ltmax=, inc= or ratio=, units=, prec=, help=, icon=. Each applies to
// the kinds the template file allows it for. A double member without inc= or
// ratio= gets ratio=1.1. A selector's values are the positions of its
// selections from 0, which is what the cases of a switch on it are written
// with. Option and selection indices are their positions from 0; the option
// mask is the OR of the option identifiers.
//
// Appends the templates of `text` to `into`, in source order. `sourceName`
// names the source in errors. A template whose name is already in `into`
// (from this source or an earlier one) is refused. On error nothing is added.
void CompileTemplateSource(std::string_view text, const std::string& sourceName, ELObjTemplateManager& into);
