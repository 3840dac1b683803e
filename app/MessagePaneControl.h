// The sizing and settings of the message pane that the workbook's Message Window menu runs; the message
// window implements it beside the engine's YAMessageLog.
#pragma once

class MessagePaneControl {
 public:
  virtual ~MessagePaneControl() = default;
  virtual int GetAutoShow() const = 0;
  virtual void SetAutoShow(int on) = 0;
  // Opens the pane to its lines (all of them with auto show), at most a third of the frame.
  virtual bool Grow() = 0;
  // Collapsing to 0 switches auto show on.
  virtual bool Collapse(int height) = 0;
  // The "Message Window Properties" dialog.
  virtual void OnProperties() = 0;
};
