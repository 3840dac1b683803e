// Library values: resolving them from a parsed model, writing them back as model text, dumping them.
#include "library/LibVariable.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "foundation/Exceptions.h"
#include "foundation/FormatValue.h"
#include "foundation/Symbol.h"
#include "foundation/SymbolParser.h"
#include "library/ELTemplate.h"

namespace {

// Puts name in place of each "%s" by plain copying, so a percent sign inside the name is never
// taken as a format. Other percent signs in the format pass through unchanged.
std::string Message(const char* format, const std::string& name) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += name;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

std::string Number(double value, int precision) {
  std::string text;
  FormatValue(text, value, precision, nullptr, 0);
  return text;
}

// The cast shows negative flags as their bit pattern: -1 gives 0xffffffff. The longest text needs
// 11 bytes with its terminator.
std::string Hex(std::int32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%x", static_cast<unsigned>(v));
  return buffer;
}

// Writes "N = {e1,e2,...; d}" breaking lines before an element that would
// end past the write width. `quote` encloses every element (and d) in
// double quotes, which the width test does not count.
void WriteList(std::ostream& out, const std::string& name, const Vector<std::string>& elements, bool quote,
               const std::string* defaultText) {
  const std::string q = quote ? "\"" : "";
  std::string head = name + " = {";
  out << head;
  std::size_t column = head.size();  // characters since the line start
  for (int i = 0; i < elements.n; ++i) {
    const std::string& e = elements[i];
    // For name X the head takes 5 columns; the element 1.5 brings the column to 8 and its comma to
    // 9. An element wider than the limit is still written whole on its own line, and the default
    // text at the end is not tested against the width.
    if (column + e.size() > static_cast<std::size_t>(LibVariable::kWriteWidth)) {
      out << '\n';
      column = 0;
    }
    out << q << e << q;
    column += e.size() + 2 * q.size();
    if (i + 1 < elements.n) {
      out << ',';
      ++column;
    }
  }
  if (defaultText) out << "; " << q << *defaultText << q;
  out << "}\n";
}

}  // namespace

LibVariable::LibVariable(const char* name) : YASymbol(name) {}
LibVariable::~LibVariable() = default;

// Setting the same member again does nothing. OnTemplateSet runs only for a new, non-null member,
// and template_ already points to it by then; null just unlinks.
void LibVariable::SetTemplate(ELTemplate* member) {
  if (member == template_) return;
  template_ = member;
  if (member) OnTemplateSet();
}

// These defaults do nothing, so a kind of value overrides only what it needs; LibDouble and
// LibString replace Dump, Write and Resolve.
void LibVariable::Dump(std::ostream&) const {}
void LibVariable::Write(std::ostream&) const {}
void LibVariable::Resolve(SymbolParser&, std::string&) {}
void LibVariable::OnTemplateSet() {}

void LibVariable::DumpHeader(std::ostream& out) const {
  out << "\"" << GetName() << "\" ";
  if (template_)
    out << template_->KindName();
  else
    out << "(no template member)";
  out << " flags " << Hex(flags);
}

// Needs a template. A null return has one of three outcomes: kDefaulted is set, kOmitted is set,
// or an error line is added. When the member has both kDef and kOmitOk, the default wins. Copying
// the default value is left to the caller, because each kind keeps it elsewhere.
Symbol* LibVariable::FindModelSymbol(SymbolParser& parser, std::string& errors) {
  Symbol* symbol = parser.symbols.Find(template_->libraryName.c_str());
  if (symbol) return symbol;
  if (template_->Has(ELTemplate::kDef))
    flags |= kDefaulted;
  else if (template_->Has(ELTemplate::kOmitOk))
    flags |= kOmitted;
  else
    errors += Message("Symbol \"%s\" must be defined\n", GetName());
  return nullptr;
}

LibDouble::LibDouble(const char* name) : LibVariable(name) {}
LibDouble::~LibDouble() = default;

int LibDouble::GetValue(double* out) const {
  if (out) *out = value;
  return 1;
}

void LibDouble::Resolve(SymbolParser& parser, std::string& errors) {
  if (!template_) return;
  // The steps below only add flags, so kResolveBits is cleared first to keep results of an earlier
  // model from mixing with this one.
  flags &= ~kResolveBits;
  switch (template_->kind) {
    case ELTemplate::kDouble:
      ResolveDouble(parser, errors);
      break;
    case ELTemplate::kOptions:
      ResolveOptions(parser, errors);
      break;
    case ELTemplate::kSelector:
      ResolveSelector(parser, errors);
      break;
    // Other kinds keep their value and report no error.
    default:
      break;
  }
}

void LibDouble::ResolveDouble(SymbolParser& parser, std::string& errors) {
  Symbol* symbol = FindModelSymbol(parser, errors);
  if (!symbol) {
    // An omitted or missing symbol leaves value as it was, so check the flags before relying on
    // it.
    if (flags & kDefaulted) value = template_->defaultValue;
    return;
  }
  if (symbol->Kind() == 1) {
    value = symbol->value;
    symbol->flags |= Symbol::Used;
    return;
  }
  // A list fills list and sets kList. value is then the list's default, and it is meaningful only
  // with kListDefault; without a default it keeps its earlier content. A symbol of an unsuitable
  // type is reported and not marked as used.
  if (auto* vector = dynamic_cast<VectorSymbol*>(symbol)) {
    vector->CopyValues(list);
    symbol->flags |= Symbol::Used;
    flags |= kList;
    if (vector->hasDefault) {
      value = vector->value;
      flags |= kListDefault;
    }
    return;
  }
  errors += Message("Symbol \"%s\" must be NUMBER\n", GetName());
}

void LibDouble::ResolveOptions(SymbolParser& parser, std::string& errors) {
  Symbol* symbol = FindModelSymbol(parser, errors);
  if (!symbol) {
    if (flags & kDefaulted) value = 0;  // no option chosen, whatever the member's default value says
    return;
  }
  if (symbol->Kind() != 1) {
    errors += Message("Symbol \"%s\" must be NUMBER\n", GetName());
    return;
  }
  value = symbol->value;
  symbol->flags |= Symbol::Used;
  // Values beyond the 32-bit range (and NaN) cannot be a set of option bits.
  const bool representable = std::fabs(value) < 4294967296.0;
  // The range is tested before the conversion, which would be undefined for NaN or huge values. A
  // fraction is dropped, so 4.5 is checked as 4.
  const std::int64_t bits = representable ? static_cast<std::int64_t>(value) : -1;
  // Going through the unsigned type keeps a mask with bit 31 set from being sign-extended, which
  // would make all the higher bits count as known.
  const std::int64_t known = static_cast<std::uint32_t>(template_->optionMask);
  // With mask 7, the value 9 leaves bit 8 over and is reported. A value of -1 or below has bits
  // set above the mask and is reported too. The value stays stored in either case.
  if (!representable || (bits & ~known) != 0)
    errors += Message("Symbol \"%s\" has unknown options selected\n", GetName());
}

// The value is worked out from other parameters instead of being read from a symbol of its own.
// Selections are tried in order from 1 and the first whose conditions hold wins. The first missing
// order ends the search: with 1, 2 and 4, the fourth is never tried. If none holds, value is
// unchanged.
void LibDouble::ResolveSelector(SymbolParser& parser, std::string& errors) {
  for (int order = 1;; ++order) {
    const ELSelection* selection = template_->FindSelection(order);
    if (!selection) break;
    if (selection->ConditionsHold(parser)) {
      value = selection->valueIdentifier;
      return;
    }
  }
  errors += Message("Unable to determine value of \"%s\" from defined parameters\n", GetName());
}

// Defaulted and omitted values are not written, so the text holds only what the model gave. A
// selector writes nothing either, since Resolve derives it from other parameters.
void LibDouble::Write(std::ostream& out) const {
  if (!template_ || (flags & (kDefaulted | kOmitted))) return;
  const std::string& name = template_->libraryName;
  const int precision = template_->precision;
  if (template_->kind == ELTemplate::kDouble) {
    if (!(flags & kList)) {
      out << name << " = " << Number(value, precision) << '\n';
      return;
    }
    Vector<std::string> texts(list.n);
    for (int i = 0; i < list.n; ++i) texts[i] = Number(list[i], precision);
    const std::string defaultText = Number(value, precision);
    WriteList(out, name, texts, false, (flags & kListDefault) ? &defaultText : nullptr);
    return;
  }
  if (template_->kind == ELTemplate::kOptions) {
    std::string text;
    // Without a result of 1 from OptionsText, no line is written at all.
    if (template_->OptionsText(text, value) == 1) out << name << " = " << text << '\n';
  }
}

void LibDouble::Dump(std::ostream& out) const {
  out << "LibDouble ";
  DumpHeader(out);
  out << " value " << Number(value, 8) << '\n';
  // Resolve clears flags but does not empty list, so elements of an earlier model can appear here
  // while kList is off.
  for (int i = 0; i < list.n; ++i) out << "  [" << i << "] " << Number(list[i], 8) << '\n';
}

// Defaulted and omitted values are left alone. For a list, the default in value is scaled along
// with the elements.
void LibDouble::Scale(double factor) {
  if (flags & (kDefaulted | kOmitted)) return;
  if (flags & kList)
    for (int i = 0; i < list.n; ++i) list[i] *= factor;
  value *= factor;
}

// Scales one element in each full group of stride, starting at first: 6 elements with stride 2 and
// first 1 scale 1, 3 and 5. An incomplete last group does not count, so 7 elements with stride 3
// and first 0 scale only 0 and 3. The list's default in value is not touched.
void LibDouble::ScaleEvery(double factor, int first, int stride) {
  if ((flags & (kDefaulted | kOmitted)) || !(flags & kList) || stride <= 0 || first < 0) return;
  const int count = list.n / stride;
  for (int k = 0, i = first; k < count && i < list.n; ++k, i += stride) list[i] *= factor;
}

LibString::LibString(const char* name) : LibVariable(name) {}
LibString::~LibString() = default;

void LibString::Resolve(SymbolParser& parser, std::string& errors) {
  if (!template_) return;
  flags &= ~kResolveBits;
  Symbol* symbol = FindModelSymbol(parser, errors);
  if (!symbol) {
    if (flags & kDefaulted) text = template_->defaultText;
    return;
  }
  if (auto* strings = dynamic_cast<VectorOfStringsSymbol*>(symbol)) {
    strings->CopyStrings(list);
    symbol->flags |= Symbol::Used;
    flags |= kList;
    // An empty default text counts as no default: kListDefault stays off and text keeps its
    // earlier content.
    if (!strings->defaultText.empty()) {
      text = strings->defaultText;
      flags |= kListDefault;
    }
    return;
  }
  if (auto* string = dynamic_cast<StringSymbol*>(symbol)) {
    text = string->text;
    symbol->flags |= Symbol::Used;
    return;
  }
  errors += Message("Symbol \"%s\" must be type STRING\n", GetName());
}

void LibString::Write(std::ostream& out) const {
  if (!template_ || (flags & (kDefaulted | kOmitted))) return;
  const std::string& name = template_->libraryName;
  // A library text runs to the next double quote and has no escape, so a text
  // holding one cannot be written in a form that reads back as itself.
  bool quoteInside = (flags & (kList | kListDefault)) != kList && text.find('"') != std::string::npos;
  // A list without a default never writes text, so only its elements are searched for quotes.
  if (flags & kList)
    for (int i = 0; i < list.n && !quoteInside; ++i) quoteInside = list[i].find('"') != std::string::npos;
  // Thrown before the first output, so the stream is not left with half a line.
  if (quoteInside) throw XError("A library text cannot hold a double quote; the value was not written", 0);
  if (flags & kList) {
    WriteList(out, name, list, true, (flags & kListDefault) ? &text : nullptr);
    return;
  }
  // A plain quoted text reads back as a text symbol, not a one-element list.
  out << name << " = \"" << text << "\"\n";
}

void LibString::Dump(std::ostream& out) const {
  out << "LibString ";
  DumpHeader(out);
  out << " text \"" << text << "\"\n";
  for (int i = 0; i < list.n; ++i) out << "  [" << i << "] \"" << list[i] << "\"\n";
}
