// Edge lines of a data source in the dot graph language, for the diagnostic dump.
#include <cstdint>
#include <cstdio>

#include "dataflow/YADataSource.h"
#include "dataflow/YASymbol.h"
#include "dataflow/YATraceUser.h"

namespace {

// The digits serve only to tell unnamed nodes apart within one dump.
std::string Hex(const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

}  // namespace

// Appends one line per user link, such as "Sym A" -> "Res B" with the quotes; a source without
// users adds nothing. Types are tested from the most specific label to the plainest, as a symbol
// may also be a data source.
void YADataSource::DescribeLinks(std::vector<std::string>& lines, int omitResults) const {
  std::string label;
  if (const YASymbol* symbol = dynamic_cast<const YASymbol*>(this)) {
    if (symbol->IsResult()) {
      if (omitResults) return;
      label = "Res " + symbol->GetName();
    } else {
      label = "Sym " + symbol->GetName();
    }
  } else {
    // The address is taken as a YADataSource, the same way as for users below. With several base
    // classes the YADataUser part can lie at another address, and one node would then appear under
    // two labels.
    label = "Src " + Hex(static_cast<const YADataSource*>(this));
  }
  for (const YADataLink* link = users_.head; link; link = link->next) {
    const YADataUser* user = link->user;
    std::string userLabel;
    if (const YASymbol* symbol = dynamic_cast<const YASymbol*>(user)) {
      if (symbol->IsResult()) {
        // Skips just this edge, whereas a result as the starting node leaves out all of its edges.
        if (omitResults) continue;
        userLabel = "Res " + symbol->GetName();
      } else {
        userLabel = "Sym " + symbol->GetName();
      }
    } else if (const YATraceUser* trace = dynamic_cast<const YATraceUser*>(user)) {
      userLabel = "Trc " + trace->GetTraceLabel();
    } else if (const YADataSource* source = dynamic_cast<const YADataSource*>(user)) {
      userLabel = "Src " + Hex(source);
    } else {
      userLabel = "Usr " + Hex(user);
    }
    lines.push_back("\"" + label + "\" -> \"" + userLabel + "\"");
  }
}
