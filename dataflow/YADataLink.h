// One edge of the data-flow graph, from a source to a user; made and freed by the recalculation manager.
#pragma once

#include <cstdint>

class YADataSource;
class YADataUser;

struct YADataLink {
  YADataUser* user = nullptr;
  YADataSource* source = nullptr;
  std::uint32_t selector = 0xFFFFFFFFu;  // output bits of the source that matter to the user
  std::uint32_t value = 1;               // delivered as the user's input mask when the selector matches
  YADataLink* next = nullptr;            // next in the source's chain of users
  YADataLink* nextOfUser = nullptr;      // next in the user's chain of inputs
};
