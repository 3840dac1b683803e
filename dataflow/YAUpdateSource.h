// The interface through which an editable parameter reaches the object that owns it.
#pragma once

#include <string>

// A parameter knows its owner only as this interface plus the integer id the
// owner chose when it registered the parameter.
class YAUpdateSource {
 public:
  YAUpdateSource() = default;
  YAUpdateSource(const YAUpdateSource&) = default;
  YAUpdateSource& operator=(const YAUpdateSource&) = default;
  virtual ~YAUpdateSource();

  // The user changed parameter id; nonzero accepts it, 0 makes the parameter
  // restore its previous value. An owner that does not override refuses all.
  virtual int CheckUpdate(int id);
  // An event (key, click, ...) on parameter id; nonzero means handled.
  virtual int Notify(int id, int code, int arg);
  // A template switch is about to change (sent before CheckUpdate).
  virtual int SwitchChanged(int id, int code, int arg);
  // Asked by a bound icon cell: is the cell of parameter id read-only?
  virtual int IsIconReadOnly(int id);
  // Asked by a bound icon cell for its text.
  virtual std::string GetIconText(int id);
  // A dialog or page that owns its parameters answers 1: they are typed into.
  virtual int IsWindow() const { return 0; }
};
