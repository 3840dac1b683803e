// SystemPart: what the system manager asks of the components made in other layers (the auxiliary
// outputs, the two analyses, the report and the sweep) when a whole design moves in or out.
#pragma once

#include <string>

class PLLContext;
class PLLManager;
class SimpleIniFile;
namespace platform {
class Archive;
}

class SystemPart {
 public:
  virtual ~SystemPart() = default;
  // Takes the design; a part that has notices appends them to `messages`.
  virtual void ApplyDesign(PLLContext& design, std::string& messages) = 0;
  virtual void FillDesign(PLLContext& design) = 0;
  // The part's own item of the document body.
  virtual void SerializePart(platform::Archive& ar) = 0;
  virtual void WritePartSettings(SimpleIniFile&) {}
  // Time simulation and sweep: switched on or off by the manager.
  virtual void SetPartEnabled(int) {}
  // A part that cannot be switched off is always on.
  virtual int IsPartEnabled() const { return 1; }
  // Subscribes the part to the System's sources; the manager calls it at the part's place in the
  // wiring order, so a part of a higher layer is wired with the rest.
  virtual void ConnectPart(PLLManager& /*system*/) {}
  // Report: whether the design uses a restricted chip.
  virtual void SetRestricted(int) {}
};
