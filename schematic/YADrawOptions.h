// The settings new drawing objects take from their host, and the colour that command 103 carries.
#pragma once

#include <cstdint>
#include <string>

class DocDelegate;

struct YADrawOptions {
  virtual ~YADrawOptions() = default;

  int penWidth = 1;
  std::uint32_t lineColour = 0;  // 0x00BBGGRR
  int penStyle = 0;              // 0 solid, 1 dash, 2 dot
  std::uint32_t textColour = 0;
  int textAlignment = 0x21;  // left, standing on the anchor
  int dotRadius = 3;
  DocDelegate* docDelegate = nullptr;  // set by the host; new plot objects take it
  std::string plotResult;              // the result path a new plot object shows; empty shows none
};
