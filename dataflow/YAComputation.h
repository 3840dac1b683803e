// The computation of one data-flow node: what it writes into its parameters is kept finite.
#pragma once

#include <string>
#include <vector>

class ELDouble;
class YADataUser;
class YARecalcManager;

// A node's Calculate runs inside one of these. A parameter written there with a value that is not
// finite (a formula fed an extreme input) keeps its last value instead: nothing non-finite reaches a
// parameter, so nothing non-finite is saved into a file that would then be refused. The node's
// manager is told which parameter came out how, from which node and inputs.
class YAComputation {
 public:
  explicit YAComputation(const YADataUser& node);
  ~YAComputation();
  YAComputation(const YAComputation&) = delete;
  YAComputation& operator=(const YAComputation&) = delete;

  // Asked by a parameter before it takes value: true when it may. A value that is not finite,
  // written while a computation runs, is refused and noted with the parameter's own value.
  static bool Accepts(const ELDouble& parameter, double value);
  // One warning per refused parameter, to run (none without one); the notes are then spent.
  void Report(YARecalcManager* run);

 private:
  struct Refused {
    const ELDouble* parameter;
    std::string name;
    double value;
    std::string kept;
  };
  std::string Describe(const Refused& refused) const;

  const YADataUser& node_;
  YAComputation* outer_;
  std::vector<Refused> refused_;
};
