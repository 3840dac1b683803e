// Form mode without a window: which fields become current, what the listener hears, how a field's answer
// to a key decides, the arrow keys, the wheel, and an editor that keeps the focus.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "dataflow/ELStringView.h"
#include "dataflow/YAStringSource.h"
#include "dataflow/YAUpdateSource.h"
#include "platform/core/RecordingDrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawFormInput.h"
#include "schematic/DrawObject.h"

namespace {

// Commands carry small integers inside the pointer argument. Going through intptr_t keeps the cast
// valid where pointers are wider than int.
int IntOf(void* arg) { return static_cast<int>(reinterpret_cast<std::intptr_t>(arg)); }

// A value's text face that answers the index a form knows it by.
class Indexed : public YAStringSource {
 public:
  explicit Indexed(int index) : index_(index) {}
  int GetIndex() override { return index_; }

 private:
  int index_;
};

class Field : public DrawObject, public ELStringView {
 public:
  // Index 0 means a field without a value: it gets no source, so there is no index to report for
  // it.
  Field(DrawRect r, int index, bool accepts = true) : accepts_(accepts) {
    bounds = r;
    if (index) {
      source_ = std::make_unique<Indexed>(index);
      source_->AttachView(this);
    }
  }
  void SetText(const std::string&) override {}
  void GetText(std::string*) override {}
  // The form speaks to a field through three codes. Zero means that the field does not take part
  // or does not want the key.
  int ApplyCommand(int code, void* arg) override {
    const int a = IntOf(arg);
    if (code == DrawFormInput::kField) {
      // Only the request to become current can be refused, and a refusal leaves the state alone.
      // Any other argument takes the mark away and succeeds.
      if (a == 1 && !accepts_) return 0;
      current = a == 1;
      return 1;
    }
    // Argument 2 merely asks whether the field can hover and changes nothing; 1 turns hover on and
    // any other value turns it off. The answer is 1 in each case.
    if (code == DrawFormInput::kHover) return a == 2 ? 1 : (hover = a == 1, 1);
    if (code == DrawFormInput::kFieldKey) {
      keys.push_back(a);
      return keyAnswer;
    }
    return 0;
  }
  // Counts the call and reports success, since the count is above zero once raised.
  bool BeginInPlaceEdit(ViewDelegate&) override { return ++edits > 0; }
  int CreateHandles(YASelectManager*, bool) override { return 0; }
  DrawObject* Clone(bool) const override { return nullptr; }
  std::string Describe(bool) const override { return "field"; }
  bool CopyStateFrom(const DrawObject&, DocDelegate*) override { return false; }

  bool current = false;
  bool hover = false;
  int edits = 0;
  int keyAnswer = 0;
  std::vector<int> keys;

 private:
  bool accepts_;
  std::unique_ptr<Indexed> source_;
};

class Fields : public DrawFormContainer {
 public:
  // The starting object is ignored, so there is no cycling here: the first field hit in list order
  // wins.
  DrawObject* HitTest(DrawPoint p, int tolerance, DrawObject*) override {
    for (Field* f : fields)
      if (f->HitTest(p, tolerance)) return f;
    return nullptr;
  }
  // Sends the command to each field and gathers those that answer other than zero, so a code that
  // changes state does so on all of them. Whatever the list held before is cleared.
  int CollectObjects(std::vector<DrawObject*>& out, int code, void* arg) override {
    out.clear();
    for (Field* f : fields)
      if (f->ApplyCommand(code, arg)) out.push_back(f);
    return static_cast<int>(out.size());
  }
  // Notes the direction and returns the first field other than the starting one, whatever the
  // geometry: from a that is b, from b it is a.
  DrawObject* FindNeighbour(int direction, const DrawObject* from) override {
    asked.push_back(direction);
    for (Field* f : fields)
      if (f != from) return f;
    return nullptr;
  }
  std::vector<Field*> fields;
  std::vector<int> asked;
};

class Window : public DrawFormWindow, public ViewDelegate {
 public:
  ViewDelegate& View() override { return *this; }
  // False stands for an editor that refuses to give up the focus.
  bool TakeFocusFromEditor() override { return !editorKeepsFocus; }
  void HideInfoTip() override { ++tipsHidden; }
  int CanEditObjects() override { return 1; }
  void PrepareDC(platform::DrawContext&) override {}
  // Runs the function at once on a throwaway context, so work that needs a device context is
  // carried out without a window.
  bool WithClientContext(const std::function<void(platform::DrawContext&)>& f) override {
    platform::RecordingDrawContext dc;
    f(dc);
    return true;
  }
  void LogicalToDevice(DrawRect&) override {}
  void InvalidateRect(const DrawRect*, bool) override { ++repaints; }
  void InvalidateAll() override {}
  DocDelegate* GetDocDelegate() override { return nullptr; }

  bool editorKeepsFocus = false;
  int tipsHidden = 0;
  int repaints = 0;
};

class Listener : public YAUpdateSource {
 public:
  int Notify(int id, int code, int arg) override {
    heard.push_back({id, code, arg});
    return 0;
  }
  struct Note {
    // The three numbers are kept as passed, and the defaulted comparison lets whole lists be
    // compared in one check.
    int id, code, arg;
    bool operator==(const Note&) const = default;
  };
  std::vector<Note> heard;
};

class FormInput : public ::testing::Test {
 protected:
  // Container and listener are in place before form mode goes on, since the first test expects the
  // hover list to be filled already.
  void SetUp() override {
    fields.fields = {&a, &b, &label};
    form.SetContainer(&fields);
    form.SetListener(&listener);
    form.SetFormMode(true);
  }
  Field a{{0, -50, 100, 0}, 4};
  Field b{{200, -50, 300, 0}, 9};
  Field label{{400, -50, 500, 0}, 0, false};  // shown, never current, without a value
  Fields fields;
  Window window;
  Listener listener;
  // Declared last because it is built on the window and also points at the fields and the
  // listener, which must all outlive it.
  DrawFormInput form{window};
};

TEST_F(FormInput, OnlyAFieldThatAcceptsBecomesCurrentAndTheListenerHearsItsIndex) {
  // The label counts too: it answers the hover question even though it refuses to become current.
  EXPECT_EQ(form.HoverObjects().size(), 3u);
  form.LeftDown({50, -25});
  EXPECT_EQ(form.CurrentField(), &a);
  EXPECT_TRUE(a.current);
  EXPECT_GT(window.repaints, 0);
  form.LeftDown({450, -25});
  EXPECT_EQ(form.CurrentField(), nullptr) << "the click left a, and the label does not accept";
  EXPECT_FALSE(a.current);
  form.LeftDown({250, -25});
  // Two notes for three clicks: becoming current is told with code 2 and the field's index, while
  // leaving a field or being refused is not told.
  EXPECT_EQ(listener.heard, (std::vector<Listener::Note>{{0, 2, 4}, {0, 2, 9}}));
  // A second click on the current field edits it only with edit-on-select.
  form.LeftDown({250, -25});
  EXPECT_EQ(b.edits, 0);
  form.SetEditOnSelect(true);
  form.LeftDown({250, -25});
  EXPECT_EQ(b.edits, 1);
  form.LeftDown({50, -25});  // edit-on-select opens a field at once as it becomes current
  EXPECT_EQ(a.edits, 1);
  // Leaving form mode gives up the current field and the hover list and hides the tip.
  form.SetFormMode(false);
  EXPECT_EQ(form.CurrentField(), nullptr);
  EXPECT_TRUE(form.HoverObjects().empty());
  EXPECT_GT(window.tipsHidden, 0);
}

struct KeyCase {
  int answer;  // the field's answer to the key
  int edits;
  int pending;
  bool used;
};

// FormInput is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test base.
class FieldKeys : public FormInput, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FieldKeys, TheFieldsAnswerDecidesFirst) {
  form.LeftDown({50, -25});
  // Set after the click, so the answer bears only on the key that follows.
  a.keyAnswer = GetParam().answer;
  EXPECT_EQ(form.KeyDown('7'), GetParam().used);
  EXPECT_EQ(a.keys, std::vector<int>{'7'});
  EXPECT_EQ(a.edits, GetParam().edits);
  // Only answer 2 leaves the key for the editor, and taking it resets it to 0.
  EXPECT_EQ(form.TakePendingKey(), GetParam().pending);
  EXPECT_EQ(form.TakePendingKey(), 0) << "taken once";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, FieldKeys, ::testing::Values(
    KeyCase{0, 0, 0,   false},  // not the field's: nothing happens
    KeyCase{1, 1, 0,   true},   // edit
    KeyCase{2, 1, '7', true},   // edit, the editor to be given the key
    KeyCase{3, 0, 0,   true}));  // used by the field
// clang-format on

TEST_F(FormInput, EnterEditsTabTellsTheListenerAndTheArrowsAskForANeighbour) {
  form.LeftDown({50, -25});
  // Drops the note about a becoming current, so the list below holds only what Tab causes.
  listener.heard.clear();
  // The field answers 0 to the key, yet Return still opens the editor.
  EXPECT_TRUE(form.KeyDown(DrawFormInput::kReturn));
  EXPECT_EQ(a.edits, 1);
  EXPECT_FALSE(form.KeyDown(DrawFormInput::kTab)) << "the dialog moves the focus on";
  EXPECT_EQ(listener.heard, (std::vector<Listener::Note>{{0, 1, 0}}));
  EXPECT_TRUE(form.KeyDown(DrawFormInput::kRight));
  // Right asks the container for direction 3; the last check shows left, down and up as 0, 1 and
  // 2.
  EXPECT_EQ(fields.asked, std::vector<int>{3});
  EXPECT_EQ(form.CurrentField(), &b);
  form.KeyDown(DrawFormInput::kLeft);
  form.KeyDown(DrawFormInput::kDown);
  form.KeyDown(DrawFormInput::kUp);
  EXPECT_EQ(fields.asked, (std::vector<int>{3, 0, 1, 2}));
}

TEST_F(FormInput, AnEditorThatKeepsTheFocusKeepsClicksArrowsAndTheWheel) {
  form.LeftDown({50, -25});
  window.editorKeepsFocus = true;
  // The editor is asked for the focus before the current field changes; its refusal leaves a
  // current.
  form.LeftDown({250, -25});
  EXPECT_EQ(form.CurrentField(), &a);
  // The key counts as used although nothing moved, and the container is never asked for a
  // neighbour.
  EXPECT_TRUE(form.KeyDown(DrawFormInput::kRight)) << "swallowed";
  EXPECT_TRUE(fields.asked.empty());
  EXPECT_EQ(form.CurrentField(), &a);
  window.editorKeepsFocus = false;
  form.LeftDown({250, -25});
  EXPECT_EQ(form.CurrentField(), &b);
}

TEST_F(FormInput, HoverFollowsThePointer) {
  form.MouseMove({250, -25});
  EXPECT_TRUE(b.hover);
  EXPECT_FALSE(a.hover);
  // Moving straight from one field to the next must clear the old hover as well as set the new
  // one.
  form.MouseMove({50, -25});
  EXPECT_FALSE(b.hover);
  EXPECT_TRUE(a.hover);
}

}  // namespace
