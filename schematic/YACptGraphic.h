// The electrical symbols a schematic component draws: resistor, capacitor, inductor, ground and bus, VCO
// and reference, mixer, filter block, pin stub and multiplexer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/DrawTypes.h"
#include "schematic/DrawGeometry.h"

namespace platform {
class DrawContext;
}

// A symbol is owned by its component and stored inside its records; it is
// not a drawing object of its own. Coordinates are 0.1 mm with y up.
class YACptGraphic {
 public:
  // Bits of flags.
  static constexpr std::uint32_t kOrientationBits = 0x0F;
  static constexpr std::uint32_t kPinNorth = 0x10;  // the multiplexer: three inputs
  static constexpr std::uint32_t kPinSouth = 0x20;
  static constexpr std::uint32_t kPinEast = 0x40;
  static constexpr std::uint32_t kPinWest = 0x80;
  static constexpr std::uint32_t kPinBits = 0xF0;
  static constexpr std::uint32_t kInputBits = 0xF00;
  static constexpr std::uint32_t kWire = 0x1000;
  // How far from its symbol a component puts its labels.
  static constexpr int kLabelDistance = 35;

  explicit YACptGraphic(int orientations) : orientationCount_(orientations) {}
  virtual ~YACptGraphic() = default;

  virtual void RecalcGeometry() = 0;
  virtual int HasPinOptions() const { return 0; }
  virtual YACptGraphic* Clone() const = 0;
  void SetAnchor(DrawPoint p);
  virtual void SetOrientation(int orientation);
  virtual std::string Describe() const = 0;
  virtual DrawPoint FirstLabelAnchor(int /*d*/) const { return anchor; }
  virtual DrawPoint SecondLabelAnchor(int /*d*/) const { return anchor; }
  virtual void MoveBy(DrawSize d);
  // The next orientation, wrapping after the class's last.
  virtual void Rotate();
  // A solid 1-pixel pen in the colour, or the window colour when erasing.
  virtual void Draw(platform::DrawContext& dc, std::uint32_t colour, double scale, bool erase);
  // The bounds dotted in the outline colour, then the symbol.
  virtual void DrawOutline(platform::DrawContext& dc, std::uint32_t colour, double scale);
  const DrawRect& GetBounds() const { return bounds; }
  // Takes anchor and flags; true when anything changed.
  virtual bool CopyStateFrom(const YACptGraphic& other);

  int Orientation() const { return static_cast<int>(flags & kOrientationBits); }
  int OrientationCount() const { return orientationCount_; }

  std::uint32_t flags = 0;
  DrawPoint anchor;
  DrawRect bounds;

 protected:
  // Paints with the pen already chosen; `paper` is the window colour.
  virtual void DrawShape(platform::DrawContext& dc, platform::Colour paper) = 0;
  std::string DescribeAs(const char* className) const;

 private:
  int orientationCount_;
};

class YAResistorGraphic : public YACptGraphic {
 public:
  YAResistorGraphic() : YACptGraphic(2) { RecalcGeometry(); }
  void RecalcGeometry() override;
  YACptGraphic* Clone() const override { return new YAResistorGraphic(*this); }
  std::string Describe() const override { return DescribeAs("ResGraphic"); }
  DrawPoint FirstLabelAnchor(int d) const override { return {anchor.x + 25, anchor.y - d - 20}; }
  DrawPoint SecondLabelAnchor(int d) const override { return {anchor.x + 25, anchor.y - 2 * d - 20}; }

 protected:
  void DrawShape(platform::DrawContext& dc, platform::Colour paper) override;
};

class YACapacitorGraphic : public YACptGraphic {
 public:
  YACapacitorGraphic() : YACptGraphic(2) { RecalcGeometry(); }
  void RecalcGeometry() override;
  YACptGraphic* Clone() const override { return new YACapacitorGraphic(*this); }
  std::string Describe() const override { return DescribeAs("CapGraphic"); }
  DrawPoint FirstLabelAnchor(int d) const override { return {anchor.x + 45, anchor.y - d - 34}; }
  DrawPoint SecondLabelAnchor(int d) const override { return {anchor.x + 45, anchor.y - 2 * d - 34}; }

 protected:
  void DrawShape(platform::DrawContext& dc, platform::Colour paper) override;
};

class YAInductorGraphic : public YACptGraphic {
 public:
  YAInductorGraphic() : YACptGraphic(2) { RecalcGeometry(); }
  void RecalcGeometry() override;
  YACptGraphic* Clone() const override { return new YAInductorGraphic(*this); }
  std::string Describe() const override { return DescribeAs("IndGraphic"); }
  DrawPoint FirstLabelAnchor(int d) const override { return {anchor.x + 26, anchor.y - d - 20}; }
  DrawPoint SecondLabelAnchor(int d) const override { return {anchor.x + 26, anchor.y - 2 * d - 20}; }

 protected:
  void DrawShape(platform::DrawContext& dc, platform::Colour paper) override;
};

// Ground, or with the bus variant a bar without the triangle.
class YAGndGraphic : public YACptGraphic {
 public:
  explicit YAGndGraphic(bool bus = false) : YACptGraphic(4), busVariant(bus ? 1 : 0) { RecalcGeometry(); }
  void RecalcGeometry() override;
  YACptGraphic* Clone() const override { return new YAGndGraphic(*this); }
  std::string Describe() const override { return DescribeAs("GndGraphic"); }

  int busVariant = 0;

 protected:
  void DrawShape(platform::DrawContext& dc, platform::Colour paper) override;
};

class YASchPinGraphic : public YACptGraphic {
 public:
  YASchPinGraphic() : YACptGraphic(4) { RecalcGeometry(); }
  void RecalcGeometry() override;
  YACptGraphic* Clone() const override { return new YASchPinGraphic(*this); }
  std::string Describe() const override { return DescribeAs("PinGraphic"); }
  // Pins place their labels by orientation themselves.
  DrawPoint FirstLabelAnchor(int) const override { return {0, 0}; }
  DrawPoint SecondLabelAnchor(int) const override { return {0, 0}; }

 protected:
  void DrawShape(platform::DrawContext& dc, platform::Colour paper) override;
};

// Symbols whose size follows the component's scale: drawing with another
// scale takes it and measures again first.
class YAScaledGraphic : public YACptGraphic {
 public:
  explicit YAScaledGraphic(int orientations) : YACptGraphic(orientations) {}
  void Draw(platform::DrawContext& dc, std::uint32_t colour, double scale, bool erase) override;
  void DrawOutline(platform::DrawContext& dc, std::uint32_t colour, double scale) override;

  double scale = 1.0;

 protected:
  int S(double units) const;
  void TakeScale(double s);
};

// A VCO, or with the reference variant a reference oscillator.
class YAVCOGraphic : public YAScaledGraphic {
 public:
  explicit YAVCOGraphic(bool reference = false) : YAScaledGraphic(2), referenceVariant(reference ? 1 : 0) {
    RecalcGeometry();
  }
  void RecalcGeometry() override;
  int HasPinOptions() const override { return 1; }
  YACptGraphic* Clone() const override { return new YAVCOGraphic(*this); }
  std::string Describe() const override { return DescribeAs("VCOGraphic"); }
  DrawPoint FirstLabelAnchor(int d) const override { return {anchor.x + 30, anchor.y - 2 * d - 70}; }
  DrawPoint SecondLabelAnchor(int d) const override { return {anchor.x + 30, anchor.y - 3 * d - 70}; }

  int referenceVariant = 0;

 protected:
  void DrawShape(platform::DrawContext& dc, platform::Colour paper) override;
};

class YAMixerGraphic : public YAScaledGraphic {
 public:
  YAMixerGraphic() : YAScaledGraphic(2) { RecalcGeometry(); }
  void RecalcGeometry() override;
  int HasPinOptions() const override { return 1; }
  YACptGraphic* Clone() const override { return new YAMixerGraphic(*this); }
  std::string Describe() const override { return DescribeAs("MixerGraphic"); }
  DrawPoint FirstLabelAnchor(int d) const override { return {anchor.x + 30, anchor.y - 2 * d - 70}; }
  DrawPoint SecondLabelAnchor(int d) const override { return {anchor.x + 30, anchor.y - 3 * d - 70}; }

 protected:
  void DrawShape(platform::DrawContext& dc, platform::Colour paper) override;
};

// A filter block; the orientation chooses its characteristic (low, high, band pass, band stop, all pass).
class YAFilterGraphic : public YAScaledGraphic {
 public:
  YAFilterGraphic() : YAScaledGraphic(5) { RecalcGeometry(); }
  void RecalcGeometry() override;
  YACptGraphic* Clone() const override { return new YAFilterGraphic(*this); }
  std::string Describe() const override { return DescribeAs("FilterGraphic"); }
  DrawPoint FirstLabelAnchor(int d) const override { return {anchor.x + 30, anchor.y - 2 * d - 100}; }
  DrawPoint SecondLabelAnchor(int d) const override { return {anchor.x + 30, anchor.y - 3 * d - 100}; }

 protected:
  void DrawShape(platform::DrawContext& dc, platform::Colour paper) override;
  // A wave mark offset by `a` up from the centre line, struck through when asked.
  void DrawWave(platform::DrawContext& dc, int a, bool struck) const;
};

class YASchMuxGraphic : public YAScaledGraphic {
 public:
  YASchMuxGraphic() : YAScaledGraphic(4) { RecalcGeometry(); }
  void RecalcGeometry() override;
  YACptGraphic* Clone() const override { return new YASchMuxGraphic(*this); }
  std::string Describe() const override { return DescribeAs("MuxGraphic"); }
  DrawPoint FirstLabelAnchor(int) const override { return {0, 0}; }
  DrawPoint SecondLabelAnchor(int) const override { return {0, 0}; }
  // 0 none, 1 to 3; true when the number changed.
  bool SelectInput(int n);
  // Counts below 2 are 2, above 3 are 3.
  void SetInputCount(int n);
  int InputCount() const { return (flags & kPinNorth) ? 3 : 2; }
  int SelectedInput() const { return static_cast<int>((flags & kInputBits) >> 8); }

 protected:
  void DrawShape(platform::DrawContext& dc, platform::Colour paper) override;
};
