// The computation of one data-flow node: non-finite parameter values refused and reported.
#include "dataflow/YAComputation.h"

#include <algorithm>
#include <cmath>

#include "dataflow/ELDouble.h"
#include "dataflow/YADataSource.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YASymbol.h"
#include "foundation/TextForms.h"

namespace {

// The computation running on this thread, innermost first; null outside every Calculate.
thread_local YAComputation* g_current = nullptr;

std::string NodeName(const YADataUser* node) {
  const YASymbol* symbol = dynamic_cast<const YASymbol*>(node);
  return symbol ? symbol->GetName() : std::string();
}

// The names of the nearest named nodes upstream of node, each once: a node without a name (a
// helper between two models) is looked through.
void AddInputNames(const YADataUser& node, std::vector<const YADataUser*>& seen,
                   std::vector<std::string>& names) {
  for (const YADataLink* link = node.FirstInput(); link; link = link->nextOfUser) {
    const YADataUser* input = link->source;
    if (!input || std::find(seen.begin(), seen.end(), input) != seen.end()) continue;
    seen.push_back(input);
    const std::string name = NodeName(input);
    if (name.empty())
      AddInputNames(*input, seen, names);
    else if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
}

const char* NonFiniteText(double value) {
  if (std::isnan(value)) return "not a number";
  return value > 0 ? "+infinity" : "-infinity";
}

}  // namespace

YAComputation::YAComputation(const YADataUser& node) : node_(node), outer_(g_current) { g_current = this; }

YAComputation::~YAComputation() { g_current = outer_; }

bool YAComputation::Accepts(const ELDouble& parameter, double value) {
  if (std::isfinite(value) || !g_current) return true;
  for (const Refused& r : g_current->refused_)
    if (r.parameter == &parameter) return false;
  // The shown text, without the padding that lines numbers up in the list.
  g_current->refused_.push_back({&parameter, parameter.GetName(), value, WithoutPadding(parameter.GetText())});
  return false;
}

std::string YAComputation::Describe(const Refused& refused) const {
  std::string text = "The computed \"" + refused.name + "\"";
  const std::string node = NodeName(&node_);
  if (!node.empty()) text += " of " + node;
  text += std::string(" came out ") + NonFiniteText(refused.value);
  std::vector<std::string> inputs;
  std::vector<const YADataUser*> seen{&node_};
  AddInputNames(node_, seen, inputs);
  if (inputs.empty()) {
    text += " from its own values";
  } else {
    text += " from its inputs ";
    for (std::size_t i = 0; i < inputs.size(); ++i) text += (i ? ", " : "") + inputs[i];
  }
  return text + "; it keeps its last value" + (refused.kept.empty() ? "" : " " + refused.kept);
}

void YAComputation::Report(YARecalcManager* run) {
  if (run)
    for (const Refused& r : refused_) run->AddWarning(0, Describe(r).c_str(), 0);
  refused_.clear();
}
