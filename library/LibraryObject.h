// One library model read under an object template into typed library values, and the VCO form that rescales.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "dataflow/YASymbolEx.h"
#include "library/LibVariable.h"

class ELObjTemplate;
class ELTemplateBlockLink;

// A named symbol whose children are the library values of its template's
// members; its name is the template's name.
class LibraryObject : public YASymbolEx {
 public:
  static constexpr int kBuckets = 15;

  explicit LibraryObject(const char* templateName);
  ~LibraryObject() override;

  int GetSymbolType() const override { return kLibraryObject; }

  // Checks and adjusts the values after a parse, appending messages.
  virtual void Validate(std::string& errors);
  // Binds objectTemplate (with null, the template named like the object) and
  // rebuilds the links, adopting children of matching library names.
  virtual void SetTemplate(ELObjTemplate* objectTemplate);
  // A diagnostic listing of the children.
  virtual void Dump(std::ostream& out) const;

  // Fills the values from one model's text: with hasHeader the text is a
  // whole model block, control line first; else a bare body. 1 without any
  // message; 0 after appending the messages to errors as one block. Values
  // assigned before a syntax error are taken. Never throws.
  int ParseModel(const char* text, const char* fileName, std::string& errors, int hasHeader);

  // 1 with the value of a number (text) that is neither a list nor omitted; else 0, out unchanged.
  int GetDouble(const char* name, double& out) const;
  int GetString(const char* name, std::string& out) const;
  // 1 when there is no such value or it was taken from the member's default.
  int IsDefaulted(const char* name) const;

  ELObjTemplate* GetTemplate() const { return template_; }

  // The rule line that frames an error block: 39 hyphens and a line feed.
  static const char* const kRuleLine;

 private:
  ELObjTemplate* template_ = nullptr;  // not owned
  std::unique_ptr<ELTemplateBlockLink> links_;
};

// A VCO model: frequencies given in units of "fscale" come out in hertz, and
// a supply current given in milliamperes in amperes.
class LibraryVCO : public LibraryObject {
 public:
  explicit LibraryVCO(const char* templateName);
  ~LibraryVCO() override;

  void Validate(std::string& errors) override;

  LibDouble tuningLaw{"Tuning Law"};
  LibDouble fscale{"fscale"};
  LibDouble kv{"Kv"};
  LibDouble f0{"F0"};
  LibDouble v0{"V0"};
  LibDouble v1{"V1"};
  LibDouble v2{"V2"};
  LibDouble f1{"F1"};
  LibDouble f2{"F2"};
  LibDouble freq{"Freq"};
  LibDouble tuningTable{"TuningTable"};
  LibDouble icc{"Icc"};
};
