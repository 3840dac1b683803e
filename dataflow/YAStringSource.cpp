// Attaching, releasing and updating the views of a text face.
#include "dataflow/YAStringSource.h"

#include "dataflow/ELStringView.h"

// Keeps a chain of views, linked through their own next pointers, in step with one text. Attaching
// takes a view out of any other source's chain, binds it here and sends it the text; later changes
// walk the chain. Since the views are not owned, every way out of the chain also clears the view's
// source, and the destructor does so for those that remain.
YAStringSource::~YAStringSource() { DetachAllViews(); }

YAContextMenuHandler* YAStringSource::GetContextMenuHandler() { return nullptr; }

void YAStringSource::AttachView(ELStringView* view) {
  if (!view) return;
  for (ELStringView* v = views_; v; v = v->next)
    if (v == view) return;
  // A view shows one source at a time: leaving the old chain keeps that source from reaching it.
  if (YAStringSource* old = view->GetSource(); old && old != this) old->RemoveView(view);
  view->SetSource(this, 1);
  view->next = views_;
  views_ = view;
  UpdateViews(view);
}

int YAStringSource::RemoveView(ELStringView* view) {
  if (!view) return 0;
  // A view that another source shows stays bound to it, so that it still leaves that chain when it goes.
  if (YAStringSource* other = view->GetSource(); other && other != this) return 0;
  // The source is cleared even if the view turns out not to be in the chain, in which case the
  // answer is 0.
  view->SetSource(nullptr, 0);
  // Walking the links rather than the views lets the head and a middle view be unlinked in the
  // same way.
  for (ELStringView** link = &views_; *link; link = &(*link)->next) {
    if (*link == view) {
      *link = view->next;
      view->next = nullptr;
      return 1;
    }
  }
  return 0;
}

void YAStringSource::DetachAllViews() {
  while (ELStringView* view = views_) {
    // The head moves on before the view is told, so the chain no longer holds a view that has lost
    // its source.
    views_ = view->next;
    view->next = nullptr;
    view->SetSource(nullptr, 0);
  }
}

// With A, B, C in the chain and B released, A and then C are pushed onto kept, which leaves C, A.
void YAStringSource::ReleaseCellViews() {
  ELStringView* kept = nullptr;
  while (ELStringView* view = views_) {
    views_ = view->next;
    if (view->IsReleasedWithCells()) {
      view->next = nullptr;
      view->SetSource(nullptr, 0);
    } else {
      view->next = kept;
      kept = view;
    }
  }
  views_ = kept;
}

ELStringView* YAStringSource::FindActiveView() const {
  for (ELStringView* v = views_; v; v = v->next)
    if (v->GetFlags() & ELStringView::kActiveEdit) return v;
  return nullptr;
}

void YAStringSource::SetText(const char* text) {
  text_ = text ? text : "";
  UpdateViews(nullptr);
}

// Only the walk over all views asks for a redraw; a single view just gets the text.
void YAStringSource::UpdateViews(ELStringView* view) {
  if (view) {
    view->SetText(text_);
    return;
  }
  for (ELStringView* v = views_; v; v = v->next) {
    v->SetText(text_);
    v->Redraw();
  }
}

// The colour is not stored, so a view attached later does not receive it.
void YAStringSource::SetTextColor(std::uint32_t colour) {
  for (ELStringView* v = views_; v; v = v->next) v->SetTextColor(colour);
}

void YAStringSource::ShowViews(int show) {
  for (ELStringView* v = views_; v; v = v->next) v->Show(show);
}

// A refused update returns before the loop, leaving the views unrefreshed.
int YAStringSource::CheckUpdateAndRefresh(int id) {
  if (!CheckUpdate(id)) return 0;
  for (ELStringView* v = views_; v; v = v->next) v->Refresh();
  return 1;
}

int YAStringSource::NotifyAndRefresh(int id, int code, int arg) {
  if (!Notify(id, code, arg)) return 0;
  for (ELStringView* v = views_; v; v = v->next) v->Refresh();
  return 1;
}

int YAStringSource::GetChoiceTexts(std::vector<std::string>*) { return -1; }

// The text is stored before the views are told, so a view that reads it back gets the new one.
// Show 1 with a null text empties it but still passes 1 on.
void YAStringSource::SetStatusText(int show, const char* text) {
  statusText_ = (show && text) ? text : "";
  for (ELStringView* v = views_; v; v = v->next) v->SetStatusShown(show);
}

int YAStringSource::CountViews() const {
  int n = 0;
  for (ELStringView* v = views_; v; v = v->next) ++n;
  return n;
}
