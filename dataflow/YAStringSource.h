// The text face of an editable value: holds its text and pushes text, colour and state to every attached
// view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dataflow/YAUpdateSource.h"

class ELStringView;
class EdListSubItem;
class YAContextMenuHandler;

// Views report committed edits through CheckUpdate and keys or clicks through
// Notify, the operations inherited from YAUpdateSource.
class YAStringSource : public YAUpdateSource {
 public:
  YAStringSource() = default;
  YAStringSource(const YAStringSource&) = delete;
  YAStringSource& operator=(const YAStringSource&) = delete;
  // Tells every view it has no source; the views themselves are not freed.
  ~YAStringSource() override;

  // The handler of the right-click menu; none here.
  virtual YAContextMenuHandler* GetContextMenuHandler();
  // A null view or one already attached is ignored; otherwise the view is
  // bound with tag 1, put at the head of the chain and sent the text.
  virtual void AttachView(ELStringView* view);
  // 0 no typing, 1 free text, 2 pick from a list.
  virtual int GetEditKind() { return 1; }
  // The index by which a form finds the views of this value among its fields; none here.
  virtual int GetIndex() { return -1; }
  virtual int HasUnits() { return 0; }
  // CheckUpdate (id); on acceptance every view is refreshed and 1 returned.
  virtual int CheckUpdateAndRefresh(int id);
  // Notify (id, code, arg); when handled every view is refreshed and 1 returned.
  virtual int NotifyAndRefresh(int id, int code, int arg);
  virtual std::string GetUnitsText() { return std::string(); }
  // Appends the texts a view may offer and returns the index of the current
  // one; -1 when there is no list.
  virtual int GetChoiceTexts(std::vector<std::string>* list);
  // Shown nonzero with a text keeps the text, otherwise empties it; the
  // status-shown bit of every view follows `show`.
  virtual void SetStatusText(int show, const char* text);
  virtual std::string GetStatusText() const { return statusText_; }
  virtual int IsChecked() { return 0; }
  // Whether there is a tooltip text for the face `tag`, and that text; none here.
  virtual int HasTip(int) { return 0; }
  virtual std::string GetTipText(int) { return std::string(); }
  // A list cell bound to this source is being deleted (its row went); nothing here.
  virtual void OnListCellDeleted(EdListSubItem*) {}

  // 0 for a null view and for a view another source shows; otherwise the view
  // loses its source, and 1 tells that it was in the chain.
  int RemoveView(ELStringView* view);
  void DetachAllViews();
  // Drops the views that go with the list cells; the others stay, in reverse
  // order of their former places.
  void ReleaseCellViews();
  // The first view whose active-edit bit is set, or null.
  ELStringView* FindActiveView() const;

  void SetText(const char* text);
  const std::string& GetText() const { return text_; }
  // With a view: the text to that view only. Without: the text to every view,
  // each of which is then asked to redraw.
  void UpdateViews(ELStringView* view = nullptr);
  void SetTextColor(std::uint32_t colour);
  void ShowViews(int show);

  ELStringView* FirstView() const { return views_; }
  int CountViews() const;

 protected:
  // Replaces the text without touching the views.
  void StoreText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
  ELStringView* views_ = nullptr;  // not owned; most recently attached first
  std::string statusText_;
};
