// Copies and diagnostic dumps of the model-text symbols, and array element ownership.
#include "foundation/Symbol.h"

#include <charconv>
#include <ostream>

namespace {

// Shortest text that reads back as the same double, independent of the locale.
std::string NumberText(double v) {
  char buffer[32];
  // The shortest form of a double takes at most 24 characters, so the buffer suffices; to_chars
  // writes no terminator, hence the string is built from the pointer range.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

}  // namespace

// An empty vector returns 0 as well, so a caller that must tell the two apart asks IsVector.
int Symbol::CopyValues(Vector<double>&) const { return 0; }

void Symbol::Dump(std::ostream& out) const { out << name << " = " << NumberText(value) << '\n'; }

int VectorSymbol::CopyValues(Vector<double>& out) const {
  out.dimension(count);
  for (int i = 0; i < count; ++i) out[i] = values[i];
  return count;
}

void VectorSymbol::Dump(std::ostream& out) const {
  out << name << " = vector of " << count;
  if (hasDefault) out << ", default " << NumberText(value);
  out << '\n';
  for (int i = 0; i < count; ++i) out << "  [" << i << "] " << NumberText(values[i]) << '\n';
}

void StringSymbol::Dump(std::ostream& out) const { out << name << " = \"" << text << "\"\n"; }

void BlockSymbol::Dump(std::ostream& out) const {
  out << '<' << name << '>' << text << "</" << name << ">\n";
}

int VectorOfStringsSymbol::CopyStrings(Vector<std::string>& out) const {
  out.dimension(count);
  for (int i = 0; i < count; ++i) out[i] = values[i];
  return count;
}

void VectorOfStringsSymbol::Dump(std::ostream& out) const {
  out << name << " = vector of " << count << " texts";
  if (!defaultText.empty()) out << ", default \"" << defaultText << '"';
  out << '\n';
  for (int i = 0; i < count; ++i) out << "  [" << i << "] \"" << values[i] << "\"\n";
}

ArraySymbol::~ArraySymbol() {
  for (int i = 0; i < dimension; ++i) delete elements[i];
}

void ArraySymbol::Dump(std::ostream& out) const {
  out << name << " = array of " << dimension << '\n';
  for (int i = 0; i < dimension; ++i) {
    out << "  [" << i << "] ";
    // The element's own Dump writes its name and line end after the index; only the unset case has
    // to end the line here.
    if (elements[i])
      elements[i]->Dump(out);
    else
      out << "(unset)\n";
  }
}

void ArraySymbol::SetDimension(int n) {
  // The elements go before the resize, which would lose their pointers. With dimension at 0
  // meanwhile, a resize that throws cannot lead the destructor to delete them a second time.
  for (int i = 0; i < dimension; ++i) delete elements[i];
  dimension = 0;
  elements.dimension(n > 0 ? n : 0);
  elements.Fill(nullptr);
  dimension = elements.n;
}

Symbol* ArraySymbol::GetElement(int i) const { return i >= 0 && i < dimension ? elements[i] : nullptr; }

bool ArraySymbol::SetElement(int i, Symbol* s) {
  // On false the caller still owns s; on true the array deletes it. An occupied slot must be
  // emptied with DeleteElement first.
  if (i < 0 || i >= dimension || elements[i]) return false;
  elements[i] = s;
  return true;
}

bool ArraySymbol::DeleteElement(int i) {
  if (i < 0 || i >= dimension || !elements[i]) return false;
  delete elements[i];
  // Clearing the slot keeps the destructor from deleting the element again and lets SetElement
  // fill it anew.
  elements[i] = nullptr;
  return true;
}
