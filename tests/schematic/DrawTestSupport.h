// What the drawing-object tests share: little-endian bytes written by hand, a counting container, and
// font roles of known heights for the length of one test.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "schematic/DrawDelegates.h"
#include "schematic/DrawFonts.h"
#include "schematic/DrawObject.h"

namespace drawtest {

inline std::vector<std::uint8_t> Le16(int v) {
  return {std::uint8_t(v & 0xFF), std::uint8_t((v >> 8) & 0xFF)};
}
inline std::vector<std::uint8_t> Le32(std::int64_t v) {
  return {std::uint8_t(v & 0xFF), std::uint8_t((v >> 8) & 0xFF), std::uint8_t((v >> 16) & 0xFF),
          std::uint8_t((v >> 24) & 0xFF)};
}
inline void Put(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}
// The archive's short string form: a length byte, then the bytes.
inline std::vector<std::uint8_t> Str(const std::string& s) {
  // Byte by byte: g++ 12's release build warns falsely on inserting a range after one element.
  std::vector<std::uint8_t> out;
  out.reserve(s.size() + 1);
  out.push_back(std::uint8_t(s.size()));
  for (char c : s) out.push_back(static_cast<std::uint8_t>(c));
  return out;
}

class CountingDoc : public DocDelegate {
 public:
  void AddObject(DrawObject* o) override { delete o; }
  void DeleteObject(DrawObject* o) override { delete o; }
  void DetachObject(DrawObject*) override {}
  void SetModified() override { ++modified; }
  CYAWorkbookDoc* GetWorkbook() override { return nullptr; }
  ViewDelegate* GetViewDelegate() override { return nullptr; }
  int modified = 0;
};

// Role r is the face "Role<r>" of height 10 x (r + 1) for roles 0 to 4; other roles are unknown.
class FontRoles {
 public:
  FontRoles()
      : previous_(SetDrawFontLookup([](int role) -> std::optional<platform::Font> {
          if (role < 0 || role > 4) return std::nullopt;
          platform::Font f;
          f.family = "Role" + std::to_string(role);
          f.height = 10.0 * (role + 1);
          return f;
        })) {}
  ~FontRoles() { SetDrawFontLookup(previous_); }
  FontRoles(const FontRoles&) = delete;
  FontRoles& operator=(const FontRoles&) = delete;

 private:
  DrawFontLookup previous_;
};

}  // namespace drawtest

#include <functional>

#include "platform/core/RecordingDrawContext.h"

namespace drawtest {

// A view whose client context maps `unitsPerPixel` logical units onto a
// pixel, y up, the logical origin at the bottom left of a 1000-pixel window.
class MappedView : public ViewDelegate {
 public:
  explicit MappedView(double unitsPerPixel = 2) : units(unitsPerPixel) {}
  int CanEditObjects() override { return 1; }
  void PrepareDC(platform::DrawContext& dc) override {
    dc.SetMapping(platform::LogicalRect{0, 0, 1000 * units, 1000 * units},
                  platform::DeviceRect{0, 0, 1000, 1000});
  }
  bool WithClientContext(const std::function<void(platform::DrawContext&)>& draw) override {
    platform::RecordingDrawContext dc;
    PrepareDC(dc);
    draw(dc);
    return true;
  }
  void InvalidateRect(const DrawRect*, bool) override { ++invalidated; }
  void InvalidateAll() override { ++invalidatedAll; }
  DocDelegate* GetDocDelegate() override { return nullptr; }
  // A context mapped as the window's.
  platform::RecordingDrawContext Context() {
    platform::RecordingDrawContext dc;
    PrepareDC(dc);
    dc.ClearCalls();
    return dc;
  }

  double units;
  int invalidated = 0;
  int invalidatedAll = 0;
};

}  // namespace drawtest
