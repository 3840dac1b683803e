// The editable model object: template-made parameters, their list rows, library values and model lines.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"

class EdListRows;
class ELObjTemplate;
class ELTemplateBlockLink;
class ELVariable;
class LibraryObject;

class ELObject : public YAResultsSource, public YAWorkbookDocObject {
 public:
  static constexpr std::uint32_t kLibraryEditable = 0x1;
  // Parameter numbers handed out start after this one.
  static constexpr int kLastIdAtStart = 0x10000;

  // The document is taken from parent (may be null).
  ELObject(const char* name, YAWorkbookDocObject* parent);
  ~ELObject() override;

  // Runs after the template is bound and after library values are taken.
  virtual void OnTemplateApplied() {}

  // A plain object refuses every user change but the whole-object one (-1).
  int CheckUpdate(int id) override { return id == -1 ? 1 : 0; }
  int Notify(int, int, int) override { return 0; }
  // Code 1: a template switch changed; the rows of its new case block come up.
  int SwitchChanged(int id, int code, int arg) override;
  void Calculate(YARecalcManager*, int) override {}

  // Binds objectTemplate, or with null the template named like the object,
  // and links the parameters to it.
  void SetTemplate(ELObjTemplate* objectTemplate);
  // Replaces the link tree; an attached list gets the rows of the new one.
  void RebuildLinks();
  int NextVariableId() { return ++lastId_; }
  void SetLibraryEditable(int editable);
  int IsLibraryEditable() const { return (flags_ & kLibraryEditable) != 0; }

  // With a view: lists the rows under parentRow (nothing when a view is
  // already attached). With null: takes the rows back from the attached view.
  void AttachView(EdListRows* view, int parentRow);
  void TakeValuesFromLibrary(LibraryObject* library, int recalc);
  void OnLibraryVariables(LibraryObject* library);

  // 0 when no parameter has that name.
  int GetValueText(const char* name, std::string* out);
  int SetValueText(const char* name, const char* text);
  // One line of library model text for the parameter: 1 when written or when
  // the parameter is omitted (nothing written); 0 when there is no such
  // parameter, it has no template member, or its value cannot be written (a
  // number that is not finite, a text holding a double quote or a line
  // break), which is reported.
  int WriteNumber(const char* name, std::ostream& out, double scale);
  // The same line with `value` in place of the parameter's own, written even when the parameter is
  // omitted: for a key a model needs whose value the model derives.
  int WriteNumberAs(const char* name, double value, std::ostream& out, double scale);
  int WriteText(const char* name, std::ostream& out);

  ELObjTemplate* GetTemplate() const { return template_; }
  ELTemplateBlockLink* GetLinks() const { return links_.get(); }
  EdListRows* GetView() const { return view_; }
  // What linking found wrong with the template (a switch without its controlling parameter).
  const std::string& GetLinkErrors() const { return linkErrors_; }
  void ReportLinkError(const std::string& text);
  // How a model object derived from this one registers a parameter it holds
  // as a member: named, owned by this object's update face with that id, and
  // an embedded child.
  void Register(ELVariable& parameter, const char* name, int id);

 private:
  ELVariable* FindVariable(const char* name) const;
  // Reports through the library host and returns 0.
  int RefuseWrite(const std::string& text);

  ELObjTemplate* template_ = nullptr;  // not owned
  std::unique_ptr<ELTemplateBlockLink> links_;
  EdListRows* view_ = nullptr;  // not owned
  int parentRow_ = 0;
  std::uint32_t flags_ = 0;
  int lastId_ = kLastIdAtStart;
  std::string linkErrors_;
};
