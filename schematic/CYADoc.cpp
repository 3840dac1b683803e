// Worksheet document: object list, hit testing, display flags and the worksheet record.
#include "schematic/CYADoc.h"

#include <utility>

#include "dataflow/CYAWorkbookDoc.h"
#include "platform/core/Archive.h"
#include "platform/core/DrawContext.h"

// Keeps a worksheet's drawing objects in one linked list that the sheet owns, and draws, searches,
// commands and archives them by walking it from the head. Objects reach back through the delegate,
// whose calls are forwarded to the sheet, so a change made by an object sets the same modified
// flag as a direct one. The view is optional: changes to visibility, help topic and size are
// stored first and passed on only when a view is attached.
void CYADocDelegate::AddObject(DrawObject* object) { sheet_.AddObject(object); }
void CYADocDelegate::DeleteObject(DrawObject* object) { sheet_.DeleteObject(object); }
void CYADocDelegate::DetachObject(DrawObject* object) { sheet_.DetachObject(object); }
void CYADocDelegate::SetModified() { sheet_.SetModifiedFlag(true); }
CYAWorkbookDoc* CYADocDelegate::GetWorkbook() { return sheet_.GetWorkbook(); }
ViewDelegate* CYADocDelegate::GetViewDelegate() { return sheet_.GetViewDelegate(); }

CYADoc::CYADoc() = default;

CYADoc::~CYADoc() = default;

DrawObject* CYADoc::HitTest(DrawPoint p, int tolerance, DrawObject* after) const {
  return HitTestList(objects_.head, p, tolerance, after);
}

bool CYADoc::SelectInRect(const DrawRect& r, std::list<DrawObject*>& selection) const {
  // Pushing to the front reverses list order, so the object drawn last, on top of the others,
  // comes first in the selection.
  for (DrawObject* o = objects_.head; o; o = o->next)
    if (o->IsInsideRect(r)) selection.push_front(o);
  return !selection.empty();
}

bool CYADoc::DeleteObject(DrawObject* object) {
  // The object is unlinked before it is deleted, and one the sheet does not hold is never deleted.
  if (!objects_.Remove(object)) return false;
  delete object;
  SetModifiedFlag(true);
  return true;
}

bool CYADoc::DetachObject(DrawObject* object) {
  if (!objects_.Remove(object)) return false;
  // The link is cleared because the object now belongs to the caller and may be put in another
  // list.
  object->next = nullptr;
  SetModifiedFlag(true);
  return true;
}

void CYADoc::AddObject(DrawObject* object) {
  if (!object) return;
  // Without a view the object gets no view delegate here; SetView hands it out later.
  if (ViewDelegate* view = GetViewDelegate()) object->SetViewDelegate(view);
  objects_.Append(object);
  SetModifiedFlag(true);
}

void CYADoc::RemoveAllObjects() {
  objects_.DeleteAll();
  SetModifiedFlag(true);
}

void CYADoc::DrawAll(platform::DrawContext& dc, bool skipEdited) {
  for (DrawObject* o = objects_.head; o; o = o->next)
    if (!(skipEdited && o->inEdit)) o->Draw(dc, false);
}

void CYADoc::SetView(SheetViewLink* view) {
  view_ = view;
  if (!view) return;
  ViewDelegate* delegate = view->GetSheetViewDelegate();
  for (DrawObject* o = objects_.head; o; o = o->next) o->SetViewDelegate(delegate);
  // A sheet that is not yet in a workbook leaves the tab alone.
  if (workbook_) view->ShowSheetTab(IsVisible());
}

int CYADoc::SetVisible(int show) {
  const int was = IsVisible() ? 1 : 0;
  if (show)
    flags_ &= ~kHidden;
  else
    flags_ |= kHidden;
  if (view_) view_->ShowSheetTab(show != 0);
  return was;
}

void CYADoc::SetRestricted(bool on) {
  if (on)
    flags_ |= kRestricted;
  else
    flags_ &= ~kRestricted;
}

void CYADoc::SetHelpId(int helpId) {
  helpId_ = helpId;
  if (view_) view_->SetSheetHelpId(helpId);
}

void CYADoc::SetSheetSize(int width, int height) {
  width_ = width;
  height_ = height;
  if (view_) view_->SheetSizeChanged();
}

void CYADoc::ApplyCommand(int code, void* argument) {
  for (DrawObject* o = objects_.head; o; o = o->next) o->ApplyCommand(code, argument);
}

void CYADoc::Broadcast(int code, int argument) {
  // The restricted mark belongs to the sheet, so the objects do not receive this code.
  if (code == kBroadcastRestricted) {
    SetRestricted(argument != 0);
    return;
  }
  // The pointer is to a local parameter and is valid only during the call, so an object must not
  // keep it.
  ApplyCommand(code, &argument);
}

void CYADoc::AttachObjects() {
  for (DrawObject* o = objects_.head; o; o = o->next) o->AttachDocDelegate(&delegate_);
}

// The command really runs on every object; its result only decides whether the object is
// collected.
int CYADoc::CollectObjects(std::vector<DrawObject*>& out, int code, void* argument) {
  out.clear();
  for (DrawObject* o = objects_.head; o; o = o->next)
    if (o->ApplyCommand(code, argument)) out.push_back(o);
  return static_cast<int>(out.size());
}

namespace {

// The smallest object record: its 16-bit type code.
constexpr std::size_t kMinObjectBytes = 2;

// While a sheet is read, the objects it holds find it through the workbook.
class SheetBeingRead {
 public:
  // The previous sheet is remembered and put back by the destructor, which also runs when reading
  // an object throws.
  SheetBeingRead(CYAWorkbookDoc* workbook, DocDelegate* sheet)
      : workbook_(workbook), previous_(workbook ? workbook->GetSheetBeingRead() : nullptr) {
    if (workbook_) workbook_->SetSheetBeingRead(sheet);
  }
  ~SheetBeingRead() {
    if (workbook_) workbook_->SetSheetBeingRead(previous_);
  }
  SheetBeingRead(const SheetBeingRead&) = delete;
  SheetBeingRead& operator=(const SheetBeingRead&) = delete;

 private:
  CYAWorkbookDoc* workbook_;
  DocDelegate* previous_;
};

}  // namespace

void CYADoc::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    // The reading half below takes the fields in this same order, so a new field needs a higher
    // kVersion and a matching version test there.
    ar.WriteInt16(kVersion);
    ar.WriteInt32(id_);
    ar.WriteUInt32(flags_);
    ar.WriteInt32(helpId_);
    ar.WriteInt32(objects_.count);
    for (DrawObject* o = objects_.head; o; o = o->next) o->Serialize(ar);
    SetModifiedFlag(false);
    return;
  }
  const int version = ar.ReadInt16();
  // A later layout may hold fields before the objects that this reader would misread.
  if (version < 0 || version > kVersion)
    ar.Fail("worksheet record of unknown version " + std::to_string(version));
  // Values are read into locals and reach the members only after the last object has been read, so
  // an exception on the way leaves the sheet untouched.
  int id = 0;
  std::uint32_t flags = 0;
  int helpId = 0;
  // Records below version 2 go straight from the version to the object count. Their flags stay 0,
  // which means shown and unrestricted.
  if (version >= 2) {
    id = ar.ReadInt32();
    flags = ar.ReadUInt32();
  }
  if (version >= 3) helpId = ar.ReadInt32();
  const std::size_t count = ar.CheckCount(ar.ReadInt32(), kMinObjectBytes);
  // Objects read so far belong to this local list, not to the sheet, until the swap.
  Slist<DrawObject> read;
  {
    SheetBeingRead reading(workbook_, &delegate_);
    for (std::size_t i = 0; i < count; ++i) read.Append(ReadDrawObject(ar, &delegate_));
  }
  // The objects held before go with `read`.
  std::swap(objects_.head, read.head);
  std::swap(objects_.tail, read.tail);
  std::swap(objects_.count, read.count);
  // The new objects were read with only the sheet's delegate, so an attached view's delegate is
  // given to them here.
  if (ViewDelegate* view = GetViewDelegate())
    for (DrawObject* o = objects_.head; o; o = o->next) o->SetViewDelegate(view);
  id_ = id;
  flags_ = flags;
  helpId_ = helpId;
  SetModifiedFlag(false);
}
