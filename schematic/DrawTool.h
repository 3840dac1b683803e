// The drawing tools of a host window: what a click on the page makes while a tool is picked.
#pragma once

class DrawObject;
struct YADrawOptions;

// The host sets the tool code directly (its menu commands do); 0 is the selection tool and makes
// nothing. A new object takes the host's draw options (pen, colours, text alignment, dot radius,
// and for plot objects the container in the options' document delegate).
class DrawTool {
 public:
  enum Code {
    kSelect = 0,
    kLine = 1,
    kPolyLine = 2,
    kText = 3,
    kRectangle = 4,
    kPlot = 5,
    kResistor = 6,
    kInductor = 7,
    kCapacitor = 8,
    kGround = 9,
    kVCO = 10,
    kReference = 11,
    kNoSymbol = 12,
    kTerminal = 13,
    kPin = 14,
    kBus = 15,
    kNoKind = 16,
    kDot = 17,
    kMixer = 18,
    kFilter = 19,
    kTextBox = 20,
    kMux = 21,
    kIcon = 22,
    kLastTool = kIcon
  };

  DrawTool() = default;
  virtual ~DrawTool() = default;

  // Not owned; until set, new objects take the default options.
  void SetDrawOptions(const YADrawOptions* options) { options_ = options; }
  const YADrawOptions* GetDrawOptions() const { return options_; }

  // A new object of the tool code, owned by the caller; null for code 0, a code above 22, and a kind
  // whose maker is not installed. Plot objects belong to a layer above this one, which registers their
  // tool maker; a text box comes from the type-code factory, as a stored one is read.
  DrawObject* CreateObject() const;

  using Maker = DrawObject* (*)(const YADrawOptions& options);
  // A later maker for a code replaces the earlier.
  static void RegisterMaker(int code, Maker maker);

  int code = kSelect;

 private:
  const YADrawOptions* options_ = nullptr;  // not owned
};
