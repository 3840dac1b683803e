// Cells of a headless list row: ownership by column, icon state, text commits, hit tests and the row's menu.
#include "dataflow/EdListRow.h"

#include <algorithm>

#include "dataflow/CEdListView.h"
#include "dataflow/ELVariable.h"
#include "dataflow/YAShell.h"
#include "dataflow/YAStringSource.h"

namespace {

// The row menu's one command, "What's this", in the parameters' block of commands.
constexpr unsigned kWhatsThis = ELCommand::First + 2;

}  // namespace

void EdListSubItem::SetReadOnly(int readOnly) { SetCellFlag(kReadOnly, readOnly != 0); }

// A cell outside a row has no topic, which is 0.
int EdListSubItem::GetHelpId() const { return ownerRow_ ? ownerRow_->helpId : 0; }

void EdListSubItem::OnKey(int) {}

int EdListSubItem::BeginEdit(CEdListView*) { return 0; }

ELStringSubItem::~ELStringSubItem() {
  // Tells a CommitText or OnKey call still running on this cell that its members are gone.
  if (goneFlag_) *goneFlag_ = true;
  if (CEdListView* view = ListView()) view->OnCellDeleted(this);
  if (YAStringSource* source = GetSource()) source->OnListCellDeleted(this);
}

CEdListView* ELStringSubItem::ListView() const { return GetOwnerRow() ? GetOwnerRow()->GetView() : nullptr; }

void ELStringSubItem::SetSource(YAStringSource* source, int tag) {
  ELStringView::SetSource(source, tag);
  SetCellFlag(kHasTip, source && source->HasTip(tag));
  // A cell that loses its source while an editor is open can no longer commit anything.
  if (!source)
    if (CEdListView* view = ListView()) view->OnCellDeleted(this);
}

void ELStringSubItem::ShowMessage(const ViewMessage& message, int) {
  if (CEdListView* view = ListView())
    view->ShowInfoTip(GetRect(), message.title, message.text, IsEditorOpen() ? 0 : 1);
}

void ELStringSubItem::ClearMessage() {
  if (CEdListView* view = ListView()) view->HideInfoTip();
}

void ELStringSubItem::Refresh() {
  ClearMessage();
  EditorClosed();
}

void ELStringSubItem::SetTextColor(std::uint32_t colour) {
  textColor_ = colour;
  Redraw();
}

void ELStringSubItem::SetBackColor(std::uint32_t colour) {
  backColor_ = colour;
  Redraw();
}

void ELStringSubItem::Redraw() {
  if (EdListRow* row = GetOwnerRow()) row->RedrawCell(this);
}

int ELStringSubItem::CommitText(const std::string& text) {
  // An unchanged text counts as accepted without the source being asked.
  if (text == text_) return 1;
  YAStringSource* source = GetSource();
  if (!source) {
    text_ = text;
    return 1;
  }
  const std::string old = text_;
  // The new text is in place before the source is asked, so the source can read it from the view
  // marked as being edited. A refusal puts the old text back below.
  text_ = text;
  SetFlags(GetFlags() | kActiveEdit);
  // The source may recalculate the design here and rebuild rows, this one included.
  bool gone = false;
  goneFlag_ = &gone;
  const int accepted = source->CheckUpdateAndRefresh(GetTag());
  // The cell was deleted during the call, so only locals may be used from here on.
  if (gone) return accepted;
  // The flag is a local of this call; a pointer left behind would make the destructor write to a
  // dead stack slot.
  goneFlag_ = nullptr;
  // Cleared on refusal too: a sender left marked would be read by the source's next commit from
  // another view.
  SetFlags(GetFlags() & ~kActiveEdit);
  if (accepted) return 1;
  text_ = old;
  return 0;
}

int ELStringSubItem::HasTip() { return (GetCellFlags() & (kTruncated | kHasTip)) ? 1 : 0; }

std::string ELStringSubItem::GetTipText() {
  YAStringSource* source = GetSource();
  const std::string own = source ? source->GetTipText(GetTag()) : std::string();
  // A cut-off cell shows its full text first, then a blank line and the source's tip if there is
  // one. Otherwise the source's tip stands alone.
  if (!(GetCellFlags() & kTruncated)) return own;
  return own.empty() ? text_ : text_ + "\r\n\r\n" + own;
}

void ELStringSubItem::OnKey(int virtualKey) {
  YAStringSource* source = GetSource();
  if (!source || !(GetFlags() & kEditable)) return;
  // A key the source takes refreshes every view, but closes no editor of this cell.
  const unsigned editorOpen = GetFlags() & kErrorPrompt;
  SetFlags(GetFlags() | kActiveEdit);
  bool gone = false;
  goneFlag_ = &gone;
  source->NotifyAndRefresh(GetTag(), 1, virtualKey);
  if (gone) return;
  goneFlag_ = nullptr;
  // The source's refresh may have cleared the error-prompt bit, so its state from before the key
  // is put back.
  SetFlags((GetFlags() & ~kActiveEdit) | editorOpen);
}

int ELStringSubItem::BeginEdit(CEdListView* view) {
  YAStringSource* source = GetSource();
  if (!(GetFlags() & kEditable)) {
    // Takes the same route as a key in OnKey, with 13 as the key. The source may delete this cell
    // meanwhile, so nothing after the call touches a member.
    if (source) source->NotifyAndRefresh(GetTag(), 1, 13);
    return 1;
  }
  if (!source || !view) return 1;
  // Kind 1 opens a text editor, kinds 2 and 3 a choice editor that differs only in one argument.
  // Any other kind opens nothing, yet the result is still 1.
  const int kind = source->GetEditKind();
  if (kind == 1) {
    // This bit also serves as the mark of an open editor, which OnKey reads. It is set before the
    // view is asked, and EditorClosed follows at once if no editor opens.
    SetFlags(GetFlags() | kErrorPrompt);
    if (!view->OpenTextEditor(this, GetRect(), text_, GetFormat())) EditorClosed();
  } else if (kind == 2 || kind == 3) {
    std::vector<std::string> options;
    const int current = source->GetChoiceTexts(&options);
    SetFlags(GetFlags() | kErrorPrompt);
    if (!view->OpenChoiceEditor(this, GetRect(), options, current, kind == 3, text_, dropRows_))
      EditorClosed();
  }
  return 1;
}

YAContextMenuHandler* ELStringSubItem::GetMenuHandler() {
  YAStringSource* source = GetSource();
  return source ? source->GetContextMenuHandler() : nullptr;
}

ELIconSubItem::~ELIconSubItem() {
  // The source is kept in a local because Unbind clears the member. Unbinding first means that
  // nothing done in OnListCellDeleted can reach the source or row through the dying icon. An icon
  // already unbound reports nothing.
  if (YAStringSource* source = source_) {
    Unbind();
    source->OnListCellDeleted(this);
  }
}

void ELIconSubItem::Bind(YAStringSource* source, int tag, EdListRow* row) {
  source_ = source;
  tag_ = tag;
  row_ = row;
  // Asked once at binding; without a source the icon is not read-only.
  SetReadOnly(source ? source->IsIconReadOnly(tag) : 0);
}

void ELIconSubItem::ShowIcon(int redraw) {
  shown_ = active_ = true;
  if (redraw) Redraw();
}

void ELIconSubItem::HideIcon(int redraw) {
  shown_ = active_ = false;
  if (redraw) Redraw();
}

// The icon stays visible but Click ignores it and returns 0, since a click needs both the active
// state and a source.
void ELIconSubItem::ShowInactive(int redraw) {
  shown_ = true;
  active_ = false;
  if (redraw) Redraw();
}

void ELIconSubItem::MakeActive(int active) {
  if (active_ == (active != 0)) return;
  active_ = active != 0;
  Redraw();
}

int ELIconSubItem::Click() { return active_ && source_ ? source_->Notify(tag_, 2, 0) : 0; }

int ELIconSubItem::BeginEdit(CEdListView*) {
  Click();
  return 1;
}

std::string ELIconSubItem::GetText() const { return source_ ? source_->GetIconText(tag_) : std::string(); }

void ELIconSubItem::Unbind() {
  source_ = nullptr;
  tag_ = 0;
  row_ = nullptr;
}

void ELIconSubItem::SetImage(int image, int redraw) {
  image_ = image;
  if (redraw) Redraw();
}

void ELIconSubItem::Redraw() {
  if (row_) row_->RedrawCell(this);
}

void EdListRow::DeleteSubItems() {
  // Moved out first: a cell's destructor may reach back into the row.
  auto cells = std::move(cells_);
  // A moved-from vector is only promised to be valid, not empty. Clearing it ensures that
  // GetSubItem finds no dying cell while the old ones are destroyed.
  cells_.clear();
  cells.clear();
}

int EdListRow::AddSubItem(std::unique_ptr<EdListSubItem> cell) {
  // The row takes ownership through the parameter, so a refused cell is destroyed with this call.
  // A caller that kept a raw pointer must check for 0 before using it. The first cell of a column
  // wins over later ones.
  if (!cell || GetSubItem(cell->GetColumn())) return 0;
  // With a view, column 0 and columns past the last are refused; without one the range is not
  // checked.
  if (view_ && (cell->GetColumn() < 1 || cell->GetColumn() >= view_->GetColumnCount())) return 0;
  // Set before placing, because a cell finds its view through its row.
  cell->SetOwnerRow(this);
  if (view_) {
    cell->SetCompactWidth(view_->GetCompactWidth(cell->GetColumn()));
    view_->PlaceCell(*this, *cell);
  }
  cells_.push_back(std::move(cell));
  return 1;
}

EdListSubItem* EdListRow::GetSubItem(int column) const {
  auto it = std::find_if(cells_.begin(), cells_.end(),
                         [column](const auto& c) { return c->GetColumn() == column; });
  return it == cells_.end() ? nullptr : it->get();
}

void EdListRow::SetText(const std::string& text, int redraw) {
  text_ = text;
  if (redraw && view_ && laidOut) view_->InvalidateListRect(rect);
}

int EdListRow::SetVisible(int show) {
  const int was = listed_;
  // Only the mark changes and no layout is requested, so a caller can switch many rows and then
  // call RecalcLayout once, as ELTable::RebuildRows does. The earlier state is returned.
  listed_ = show != 0;
  return was;
}

void EdListRow::SetExpanded(int expand) {
  expanded_ = expand != 0;
  // Unlike SetVisible, this lays the list out again at once.
  if (view_) view_->RecalcLayout();
}

int EdListRow::ToggleExpanded() {
  SetExpanded(!expanded_);
  return expanded_;
}

void EdListRow::RedrawCell(EdListSubItem* cell) {
  // The cell's rectangle is used only once the row has been laid out; before that the request is
  // dropped.
  if (view_ && cell && laidOut) view_->InvalidateListRect(cell->GetRect());
}

int EdListRow::HitTest(int x, int y) const {
  // Returns 0 for a miss or a row not listed or laid out, 1 for the box, 2 for the label and 3 for
  // the rest of the row. The box is tested first and wins where it overlaps the label.
  if (!listed_ || !laidOut || !rect.Contains(x, y)) return 0;
  if (hasBox && boxRect.Contains(x, y)) return 1;
  if (labelRect.Contains(x, y)) return 2;
  return 3;
}

void EdListRow::ShowContextMenu(int x, int y, platform::MenuHost* host) {
  if (!host) return;
  platform::PopupMenu menu;
  menu.AddItem(kWhatsThis, "What's this");
  host->TrackPopupMenu(menu, x, y, this);
}

int EdListRow::OnContextCommand(unsigned number, int code, platform::CommandState*, void* handlerInfo) {
  if (number != kWhatsThis) return 0;
  // Help opens only for a real execution with a topic set; otherwise the command still counts as
  // handled.
  if (code == platform::CommandCode::Execute && !handlerInfo && helpId != 0) {
    YAHelpContext help;
    help.SetHelpId(helpId);
    help.ShowHelp(true);
  }
  return 1;
}
