// Default behaviour of a text view: flag bookkeeping, the standard prompt, no-op display hooks.
#include "dataflow/ELStringView.h"

#include "dataflow/YAStringSource.h"

// Supplies what a text view does unless its class overrides it: the flag bits, the source link and
// the prompt are kept here, while the display hooks do nothing. SetSource only records the pointer
// and tag and does not join the source's chain, but the destructor does ask the source to drop the
// view.
void ViewMessage::Set(const char* title, const char* text) {
  kind = kFilled;
  this->title = title ? title : "";
  this->text = text ? text : "";
}

ELStringView::~ELStringView() {
  // The derived part is already destroyed here, so RemoveView must not rely on a derived class's
  // overrides.
  if (source_) source_->RemoveView(this);
}

void ELStringView::SetSource(YAStringSource* source, int tag) {
  source_ = source;
  tag_ = tag;
}

int ELStringView::GetSourceIndex() const { return source_ ? source_->GetIndex() : -1; }

void ELStringView::ShowMessage(const ViewMessage&, int) {}

void ELStringView::ClearMessage() {}

void ELStringView::GetPrompt(std::string* out) {
  if (!out) return;
  *out = (flags_ & kErrorPrompt) ? "Enter valid data or press ESC" : "";
}

void ELStringView::Refresh() {}

void ELStringView::SetTextColor(std::uint32_t) {}

void ELStringView::Redraw() {}

void ELStringView::SetEditable(int editable) {
  if (editable)
    flags_ |= kEditable;
  else
    flags_ &= ~kEditable;
}

void ELStringView::Show(int) {}

void ELStringView::SetStatusShown(int show) {
  if (show)
    flags_ |= kStatusShown;
  else
    flags_ &= ~kStatusShown;
}
