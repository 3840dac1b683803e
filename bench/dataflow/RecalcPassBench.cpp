// Benchmark of recalculation passes over graphs of chains and diamonds: the time per edge stays flat.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YADataSource.h"
#include "dataflow/YARecalcManager.h"

namespace {

class Node : public YADataSource {
 public:
  explicit Node(YAWorkbookDocObject* owner) : YADataSource(owner) {}
  void Calculate(YARecalcManager*, int) override { benchmark::DoNotOptimize(++count); }
  long count = 0;
};

// A top node, then diamonds (two branches joined again) alternating with plain
// chain links, until `nodes` nodes exist; each node also feeds the next
// `extraLinks` joints downstream, so edges can grow at a fixed node count.
struct Graph {
  Graph(int nodes, int extraLinks) {
    all.push_back(std::make_unique<Node>(&doc));
    std::vector<Node*> joints{all.back().get()};
    while (static_cast<int>(all.size()) + 3 <= nodes) {
      Node* from = joints.back();
      Node* left = Add();
      Node* right = Add();
      Node* join = Add();
      Link(from, left);
      Link(from, right);
      Link(left, join);
      Link(right, join);
      Node* chain = Add();
      Link(join, chain);
      for (int k = 1; k <= extraLinks && k <= static_cast<int>(joints.size()); ++k)
        Link(joints[joints.size() - static_cast<std::size_t>(k)], chain);
      joints.push_back(chain);
    }
  }
  Node* Add() {
    all.push_back(std::make_unique<Node>(&doc));
    return all.back().get();
  }
  void Link(Node* from, Node* to) {
    from->AddUser(to, -1, 1);
    ++edges;
  }

  CYAWorkbookDoc doc{"Bench"};
  std::vector<std::unique_ptr<Node>> all;
  long edges = 0;
};

void Report(benchmark::State& state, const Graph& graph) {
  state.counters["nodes"] = static_cast<double>(graph.all.size());
  state.counters["edges"] = static_cast<double>(graph.edges);
  state.counters["edges/s"] =
      benchmark::Counter(static_cast<double>(graph.edges), benchmark::Counter::kIsIterationInvariantRate);
  state.SetComplexityN(graph.edges);
}

// Ctrl+F9: every registered source and every edge.
void BM_RecalcAll(benchmark::State& state) {
  Graph graph(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  YARecalcManager& manager = *graph.doc.GetRecalcManager();
  for (auto _ : state) manager.Recalc(1);
  Report(state, graph);
}

// An edit of the top node under AutoRecalc: both phases reach every node.
void BM_ChangeAtTheTop(benchmark::State& state) {
  Graph graph(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Node* top = graph.all.front().get();
  for (auto _ : state) top->Changed(1);
  Report(state, graph);
}

// Node counts at one link per node and a fixed 10,000 nodes with more links each.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int nodes : {1250, 2500, 5000, 10000}) b->Args({nodes, 0});
  for (int extra : {2, 4, 8}) b->Args({10000, extra});
}

BENCHMARK(BM_RecalcAll)->Apply(Sizes)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeAtTheTop)->Apply(Sizes)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
