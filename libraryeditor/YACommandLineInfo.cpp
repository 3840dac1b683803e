// The rules by which the main program's launch of the editor is understood.
#include "libraryeditor/YACommandLineInfo.h"

void YACommandLineInfo::Parse(const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const bool flag = !a.empty() && a[0] == '-';
    ParseParam(flag ? a.substr(1) : a, flag, i + 1 == arguments.size());
  }
}

void YACommandLineInfo::ParseParam(const std::string& text, bool isFlag, bool) {
  if (!isFlag && fileName_.empty()) fileName_ = text;
  // The main program passes the library first and the mode with the model second.
  if (isFlag && position_ == 1 && text.size() > 1) {
    commandLetter_ = text[0];
    modelName_ = text.substr(1);
  }
  if (isFlag && !text.empty() && text[0] == referenceLetter_) referenceMode_ = true;
  ++position_;
}
