// A stand-alone container of drawing objects, shown by a drawing window: a form of text boxes filled from a
// sub-schematic, or a small drawing; the delegate through which its objects reach it.
#pragma once

#include <vector>

#include "foundation/Slist.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawObject.h"

class DrawSelectContext;
class ELStringView;
class YADrawing;
class YASubSchematic;

// The drawing as its objects' container; a stand-alone drawing has no workbook.
class YADwgDocDelegate : public DocDelegate {
 public:
  explicit YADwgDocDelegate(YADrawing& drawing) : drawing_(drawing) {}
  void AddObject(DrawObject* object) override;
  void DeleteObject(DrawObject* object) override;
  void DetachObject(DrawObject* object) override;
  void SetModified() override;
  CYAWorkbookDoc* GetWorkbook() override { return nullptr; }
  ViewDelegate* GetViewDelegate() override;

 private:
  YADrawing& drawing_;
};

// The most recently added object is at the head of the list and is drawn first. Every change goes
// through the document delegate's SetModified; nothing here clears the modified flag.
class YADrawing {
 public:
  // Arrow keys of FindNeighbour.
  enum Direction { kLeft = 0, kDown = 1, kUp = 2, kRight = 3 };

  YADrawing();
  YADrawing(const YADrawing&) = delete;
  YADrawing& operator=(const YADrawing&) = delete;
  virtual ~YADrawing();

  // Without `after` the first object from the head that is hit; with it the search starts after
  // `after`, wraps from the tail to the head and tests `after` last, so repeated calls cycle through
  // everything under the point.
  virtual DrawObject* HitTest(DrawPoint p, int tolerance, DrawObject* after = nullptr) const;
  // A new entry at the head of `selection` for every object wholly inside the rectangle; true when
  // the list is not empty afterwards.
  virtual bool SelectInRect(const DrawRect& r, Slist<DrawSelectContext>& selection) const;
  // False, and nothing changed, for an object the drawing does not hold.
  virtual bool DeleteObject(DrawObject* object);
  virtual bool DetachObject(DrawObject* object);
  // Takes ownership at the head; the object learns the window's view delegate when there is one.
  virtual void AddObject(DrawObject* object);
  virtual void RemoveAllObjects();
  // Draws from the head; with skipEdited the objects the selection manager holds copies of are left out.
  virtual void DrawAll(platform::DrawContext& dc, bool skipEdited);
  // Clones (not as edit copies) every member of the sub-schematic, in member order.
  virtual void AddCopiesOf(const YASubSchematic& sub, bool clearFirst);

  // The nearest field (ApplyCommand (120, 2) nonzero) whose centre lies in the direction's quarter
  // round `from`'s centre; a centre exactly on a diagonal belongs to the quarter clockwise of it.
  DrawObject* FindNeighbour(int direction, const DrawObject* from) const;
  // Empties `out` and appends every object whose ApplyCommand (code, argument) is nonzero.
  int CollectObjects(std::vector<DrawObject*>& out, int code, void* argument);
  // The first object that is a text view of the value source with this index.
  DrawObject* FindByViewId(int id) const;
  // The union of the objects' normalised bounds; empty without objects.
  void GetExtent(DrawRect* out) const;
  // Clears the request's result and offers it from the head; a request no object answers counts a miss.
  bool ProcessNamedTextRequest(NamedTextRequest& request);
  int ApplyCommandToAll(int code, void* argument);
  // Remembers the window and hands it to every object.
  void SetViewDelegate(ViewDelegate* view);
  ViewDelegate* GetViewDelegate() const { return view_; }
  // The first object with a tool tip that is hit within one unit.
  DrawObject* ToolTipHitTest(DrawPoint p) const;
  // Measures every object whose bounds are not yet valid.
  void MeasureAll(platform::DrawContext& dc);

  // The delegate handed to the objects: the drawing's own unless an owner replaced it.
  DocDelegate* GetDocDelegate() const { return doc_; }
  void SetDocDelegate(DocDelegate* doc) { doc_ = doc ? doc : &own_; }
  bool IsModified() const { return modified_; }
  void SetModifiedFlag() { modified_ = true; }

  DrawObject* FirstObject() const { return objects_.head; }
  int CountObjects() const { return objects_.count; }

 private:
  Slist<DrawObject> objects_;
  bool modified_ = false;
  YADwgDocDelegate own_{*this};
  DocDelegate* doc_ = &own_;
  ViewDelegate* view_ = nullptr;  // not owned
};
