// One worksheet of a workbook: its drawing objects, identity, display flags and archive form; the delegate
// through which its objects reach it; the link to the view that shows it.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "foundation/Slist.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawObject.h"

class CYADoc;
class CYAWorkbookDoc;

namespace platform {
class Archive;
class DrawContext;
}  // namespace platform

// What a worksheet needs of the window that shows it; the worksheet view implements it.
class SheetViewLink {
 public:
  virtual ~SheetViewLink() = default;
  // The window's face for the sheet's objects.
  virtual ViewDelegate* GetSheetViewDelegate() = 0;
  // Shows or hides the view's tab in the workbook view, without selecting it.
  virtual void ShowSheetTab(bool visible) = 0;
  // The help topic of F1 and What's This over the sheet.
  virtual void SetSheetHelpId(int helpId) = 0;
  // The sheet's extent changed: scroll sizes are computed again.
  virtual void SheetSizeChanged() = 0;
};

// The sheet as its objects' container.
class CYADocDelegate : public DocDelegate {
 public:
  explicit CYADocDelegate(CYADoc& sheet) : sheet_(sheet) {}
  void AddObject(DrawObject* object) override;
  void DeleteObject(DrawObject* object) override;
  void DetachObject(DrawObject* object) override;
  void SetModified() override;
  CYAWorkbookDoc* GetWorkbook() override;
  ViewDelegate* GetViewDelegate() override;
  CYADoc& GetSheet() const { return sheet_; }

 private:
  CYADoc& sheet_;
};

class CYADoc {
 public:
  static constexpr int kVersion = 3;
  static constexpr int kDefaultWidth = 2600;
  static constexpr int kDefaultHeight = 1900;
  static constexpr std::uint32_t kHidden = 0x1;
  static constexpr std::uint32_t kRestricted = 0x2;
  // The broadcast code that sets (nonzero argument) or clears the restricted mark.
  static constexpr int kBroadcastRestricted = 300;

  CYADoc();
  CYADoc(const CYADoc&) = delete;
  CYADoc& operator=(const CYADoc&) = delete;
  // Deletes the objects; the view and the workbook are not the sheet's.
  virtual ~CYADoc();

  // Without `after`, the first object in list order that is hit; with it, the
  // search starts after `after`, wraps to the head and ends with `after`
  // itself, so repeated calls cycle through everything under the point.
  virtual DrawObject* HitTest(DrawPoint p, int tolerance, DrawObject* after = nullptr) const;
  // Puts every object the rectangle takes in at the front of the list; true
  // when the list is then not empty.
  virtual bool SelectInRect(const DrawRect& r, std::list<DrawObject*>& selection) const;
  // False, and nothing changed, for an object the sheet does not hold.
  virtual bool DeleteObject(DrawObject* object);
  virtual bool DetachObject(DrawObject* object);
  // Takes ownership; the object learns the view's delegate when there is a view.
  virtual void AddObject(DrawObject* object);
  virtual void RemoveAllObjects();
  virtual void DrawAll(platform::DrawContext& dc, bool skipEdited);

  // The title is the tab name and the name the workbook file keeps.
  const std::string& GetTitle() const { return title_; }
  virtual void SetTitle(const std::string& title) { title_ = title; }

  CYADocDelegate& GetDelegate() { return delegate_; }
  CYAWorkbookDoc* GetWorkbook() const { return workbook_; }
  void SetWorkbook(CYAWorkbookDoc* workbook) { workbook_ = workbook; }

  void SetView(SheetViewLink* view);
  SheetViewLink* GetView() const { return view_; }
  ViewDelegate* GetViewDelegate() const { return view_ ? view_->GetSheetViewDelegate() : nullptr; }

  // Clears or sets the hidden mark; a view's tab follows it. Returns the mark
  // as it was (nonzero when the sheet was shown).
  int SetVisible(int show);
  bool IsVisible() const { return (flags_ & kHidden) == 0; }
  void SetRestricted(bool on);
  bool IsRestricted() const { return (flags_ & kRestricted) != 0; }
  std::uint32_t GetFlags() const { return flags_; }
  void SetHelpId(int helpId);
  int GetHelpId() const { return helpId_; }
  void SetSheetSize(int width, int height);
  DrawSize GetSheetSize() const { return {width_, height_}; }
  int GetId() const { return id_; }
  void SetId(int id) { id_ = id; }

  void SetModifiedFlag(bool modified = true) { modified_ = modified; }
  bool IsModified() const { return modified_; }

  // Every object, in list order.
  void ApplyCommand(int code, void* argument);
  // The restricted mark, or a command for every object; the argument reaches
  // the objects as a pointer to the int.
  void Broadcast(int code, int argument);
  // Gives every object the sheet's delegate; the workbook does it once while it initialises.
  void AttachObjects();
  // Empties `out` and appends the objects whose ApplyCommand(code, argument) is true.
  int CollectObjects(std::vector<DrawObject*>& out, int code, void* argument);

  // The sheet's record after its title. Reading is all or nothing: a record
  // that ends early, holds an object type the factory does not know or is of
  // a version this reader does not know throws ArchiveError and leaves the
  // sheet as it was. Both directions leave the sheet unmodified.
  void Serialize(platform::Archive& ar);

  const DrawObject* FirstObject() const { return objects_.head; }
  DrawObject* FirstObject() { return objects_.head; }
  int CountObjects() const { return objects_.count; }

  CYADoc* next = nullptr;  // the workbook's list of sheets

 private:
  std::string title_;
  CYADocDelegate delegate_{*this};
  Slist<DrawObject> objects_;
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  std::uint32_t flags_ = 0;
  int helpId_ = 0;
  SheetViewLink* view_ = nullptr;  // not owned
  int id_ = 0;
  CYAWorkbookDoc* workbook_ = nullptr;  // not owned
  bool modified_ = false;
};
