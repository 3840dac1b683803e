// The handler's side of the host link: a handler made for a host registers with it, and one that goes away
// tells its host, unless the host dropped it first.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "dataflow/YAContextMenuHandler.h"

namespace {

// Records the calls; takes the handler as the view's protocol says.
class RecordingHost : public YAContextMenuHost {
 public:
  void SetContextMenuHandler(YAContextMenuHandler* h) override {
    if (current) current->ClearHost();
    current = h;
    if (h) h->SetHost(this);
    ++sets;
  }
  void ForgetContextMenuHandler(YAContextMenuHandler* h) override {
    forgotten.push_back(h);
    if (current == h) current = nullptr;
  }
  YAContextMenuHandler* current = nullptr;
  int sets = 0;
  std::vector<YAContextMenuHandler*> forgotten;
};

class Handler : public YAContextMenuHandler {
 public:
  using YAContextMenuHandler::YAContextMenuHandler;
  void ShowContextMenu(int, int, platform::MenuHost*) override {}
  int OnContextCommand(unsigned, int, platform::CommandState*, void*) override { return 0; }
};

}  // namespace

TEST(YAContextMenuHandler, MadeForAHostItBecomesItsHandlerAndLeavesItWhenDestroyed) {
  RecordingHost host;
  auto h = std::make_unique<Handler>(&host);
  EXPECT_EQ(host.current, h.get());
  EXPECT_EQ(h->GetHost(), &host);
  // Kept as a number: the handler is gone, only its address is compared.
  const auto address = reinterpret_cast<std::uintptr_t>(static_cast<YAContextMenuHandler*>(h.get()));
  h.reset();
  ASSERT_EQ(host.forgotten.size(), 1u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(host.forgotten[0]), address);
  EXPECT_EQ(host.current, nullptr);
}

TEST(YAContextMenuHandler, AReplacedHandlerNoLongerTellsTheHost) {
  RecordingHost host;
  auto first = std::make_unique<Handler>(&host);
  Handler second(&host);
  EXPECT_EQ(first->GetHost(), nullptr);
  first.reset();
  EXPECT_TRUE(host.forgotten.empty());
  EXPECT_EQ(host.current, &second);
  host.SetContextMenuHandler(nullptr);
}

TEST(YAContextMenuHandler, ACopyHasNoHost) {
  RecordingHost host;
  Handler original(&host);
  {
    Handler copy(original);
    EXPECT_EQ(copy.GetHost(), nullptr);
  }
  EXPECT_TRUE(host.forgotten.empty());
  EXPECT_EQ(host.current, &original);
  host.SetContextMenuHandler(nullptr);
}

TEST(YAContextMenuHandler, TheCommandBlockIsInclusive) {
  EXPECT_FALSE(YAContextMenuHandler::IsContextCommand(32899));
  EXPECT_TRUE(YAContextMenuHandler::IsContextCommand(32900));
  EXPECT_TRUE(YAContextMenuHandler::IsContextCommand(32999));
  EXPECT_FALSE(YAContextMenuHandler::IsContextCommand(33000));
}
