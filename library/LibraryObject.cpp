// Reading one model's text into the library values of a template: names, syntax errors and unused symbols.
#include "library/LibraryObject.h"

#include <cstdio>
#include <ostream>
#include <vector>

#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"
#include "library/ELObjTemplate.h"
#include "library/ELTemplate.h"
#include "library/ELTemplateLink.h"
#include "library/ObjectTemplates.h"
#include "library/TemplateRecordError.h"

// Turns the text of one model into typed child values by way of a template. SetTemplate must come
// first, as it builds the links; ParseModel then runs the text through a SymbolParser, lets the
// links take the symbols, reports what was left over and calls the virtual Validate for final
// adjustments. Syntax errors and other messages are gathered apart and joined into one framed
// block at the end. GetDouble, GetString and IsDefaulted read the results by child name.
const char* const LibraryObject::kRuleLine = "---------------------------------------\n";

namespace {

// The option value names of every options member, case blocks included, so
// that a model text can name the options the way the writer writes them.
void DefineOptionNames(const ELObjTemplate& block, SymbolParser& parser, int depth) {
  // The outermost block has depth 0; the limit ends the recursion through nested case blocks.
  if (depth > kMaxTemplateNesting) return;
  for (const ELTemplate* m = block.head; m; m = m->next) {
    if (m->kind == ELTemplate::kOptions)
      for (const ELOption* o = m->options.head; o; o = o->next)
        if (!o->valueName.empty()) parser.DefineNumber(o->valueName.c_str(), o->identifier, true);
    if (m->cases)
      for (const ELObjTemplate* c = m->cases->head; c; c = c->next) DefineOptionNames(*c, parser, depth + 1);
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Symbols the model defined that no value took: four names to a line.
void ReportUnusedSymbols(const SymbolParser& parser, const std::string& modelName, std::string& messages) {
  std::vector<std::string> unused;
  if (!parser.ListUnusedSymbols(unused, true)) return;
  messages += "Error in model " + Quoted(modelName) + " - unused symbols:\n";
  // A line feed follows every fourth name, two tabs the others, so a fifth name starts a new line.
  for (std::size_t i = 0; i < unused.size(); ++i) messages += unused[i] + ((i + 1) % 4 == 0 ? "\n" : "\t\t");
  messages += "\n";
}

}  // namespace

LibraryObject::LibraryObject(const char* templateName) : YASymbolEx(templateName, kBuckets) {}

// Defined here because destroying links_ needs the complete ELTemplateBlockLink, which the header
// only declares.
LibraryObject::~LibraryObject() = default;

void LibraryObject::Validate(std::string&) {}

void LibraryObject::SetTemplate(ELObjTemplate* objectTemplate) {
  template_ = objectTemplate ? objectTemplate : FindObjectTemplate(GetName().c_str());
  // The old links go before the early return, so an object left without a template has no links
  // and ParseModel reports that instead of resolving against the former template.
  links_.reset();
  if (!template_) return;
  links_ = std::make_unique<ELTemplateBlockLink>();
  links_->BuildForLibraryObject(template_, this, -1);
}

void LibraryObject::Dump(std::ostream& out) const {
  for (const YASymbol* child = FirstChild(); child; child = NextChild(child)) {
    if (const auto* value = dynamic_cast<const LibVariable*>(child))
      value->Dump(out);
    else
      out << "Non LibVariable symbol: " << Quoted(child->GetName()) << '\n';
  }
}

int LibraryObject::ParseModel(const char* text, const char* fileName, std::string& errors, int hasHeader) {
  std::string modelName;
  std::string messages;
  std::string syntax;
  // Null text skips the parse, but Validate below still runs on the values as they stand.
  if (text) {
    // The first token is read on construction and may be the error itself;
    // the values are then resolved from an empty model.
    std::unique_ptr<SymbolParser> reading;
    try {
      reading = std::make_unique<SymbolParser>(text, true);
    } catch (const BadSyntax& e) {
      syntax = "Syntax Error in model : " + e.message + " " + e.detail;
      // An empty parser stands in for the failed one, so the steps below still have a parser to
      // work on and the error is reported with the rest.
      reading = std::make_unique<SymbolParser>("", true);
    }
    SymbolParser& parser = *reading;
    // The option names must exist before the statements run, since a statement may use one as its
    // value.
    if (template_) DefineOptionNames(*template_, parser, 0);
    if (syntax.empty()) {
      try {
        parser.SkipNewlines();
        if (hasHeader) {
          // The control word is the block's own; the reader that cut the block checked it.
          parser.NextToken(false);
          // The name may be quoted or bare. It is kept outside the try block, so a later syntax
          // error can still quote it.
          modelName =
              parser.CurrentToken() == SymbolParser::String ? parser.ExpectString() : parser.ExpectName();
          parser.SkipNewlines();
        }
        parser.ParseStatements();
      } catch (const BadSyntax& e) {
        syntax = "Syntax Error in model " + modelName + ": " + e.message + " " + e.detail;
      }
    }
    // Defined after the model's statements, so a text that sets "_model" or "_file" itself makes
    // the definition fail and is reported.
    if (hasHeader) {
      if (!parser.DefineString("_model", modelName.c_str(), false))
        messages += "\nError in model " + Quoted(modelName) + " - variable \"_model\" already defined\n";
      if (!parser.DefineString("_file", fileName ? fileName : "", false))
        messages += "\nError in model " + Quoted(modelName) + " - variable \"_file\" already defined\n";
    }
    // Reads made while the statements ran must not count as use; after this, what Resolve takes
    // decides which symbols are reported as unused.
    parser.ClearUsedFlags();
    if (links_)
      links_->Resolve(parser, messages);
    else
      messages += "Error in model " + Quoted(modelName) + " - no object template " + Quoted(GetName()) + "\n";
    ReportUnusedSymbols(parser, modelName, messages);
  }
  // Must follow Resolve, because an override such as LibraryVCO's works on the values just taken,
  // and precede the test below, because it may add messages.
  Validate(messages);
  if (messages.empty() && syntax.empty()) return 1;
  errors += "\n";
  errors += kRuleLine;
  errors += "Errors in model " + Quoted(modelName) + "\n";
  errors += kRuleLine;
  errors += messages;
  errors += syntax;
  errors += kRuleLine;
  return 0;
}

int LibraryObject::GetDouble(const char* name, double& out) const {
  const auto* value = dynamic_cast<const LibDouble*>(FindChild(name ? name : ""));
  // A missing child, one of another type, a list and an omitted value all give 0. A null name is
  // looked up as the empty name.
  if (!value || (value->flags & (LibVariable::kList | LibVariable::kOmitted))) return 0;
  out = value->value;
  return 1;
}

int LibraryObject::GetString(const char* name, std::string& out) const {
  const auto* value = dynamic_cast<const LibString*>(FindChild(name ? name : ""));
  if (!value || (value->flags & (LibVariable::kList | LibVariable::kOmitted))) return 0;
  out = value->text;
  return 1;
}

int LibraryObject::IsDefaulted(const char* name) const {
  const auto* value = dynamic_cast<const LibVariable*>(FindChild(name ? name : ""));
  return !value || (value->flags & LibVariable::kDefaulted) ? 1 : 0;
}

LibraryVCO::LibraryVCO(const char* templateName) : LibraryObject(templateName) {
  // Makes the member values children under their library names, so that SetTemplate can adopt them
  // and lookups by name reach the same objects as the fields.
  for (LibDouble* v : {&tuningLaw, &fscale, &kv, &f0, &v0, &v1, &v2, &f1, &f2, &freq, &tuningTable, &icc})
    AddEmbeddedChild(v);
}

LibraryVCO::~LibraryVCO() = default;

void LibraryVCO::Validate(std::string&) {
  // Without an fscale given in the model, all values stay as read, Icc included.
  if (fscale.flags & (LibVariable::kDefaulted | LibVariable::kOmitted)) return;
  const double f = fscale.value;
  // With fscale 1e6, an F1 of 900 becomes 9e8. The factor is applied in place, so a second call
  // without a new parse would scale again.
  for (LibDouble* v : {&kv, &f0, &f1, &f2, &freq}) v->Scale(f);
  tuningTable.ScaleEvery(f, 1, 2);
  // A supply current above half an ampere was given in milliamperes.
  if (!(icc.flags & LibVariable::kOmitted) && icc.value > 0.5) icc.value /= 1000;
}
