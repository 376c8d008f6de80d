// The tab order of a form that mixes panels in panels, text editors (each with its inner edit), an
// in-place editor standing in for its host, hidden and disabled controls, one without a tab stop
// and tab orders changed after the controls were made: the order as worked out by hand, and Tab
// and Shift+Tab from every control landing on the next one of that order that takes the focus.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditorsFixture.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Panel.h"

namespace {

using EditorTabOrder = EditorsTest;

template <class T>
T* Put(TWinControl* Parent, TComponent* Owner, int Top) {
  auto* c = new T(Owner);
  c->SetParent(Parent);
  c->SetBounds(5, Top, 80, 22);
  return c;
}

TWinControl* InnerOf(TuiTextEdit* E) { return E->InnerTextEdit()->Control(); }

// The next control of List after From (or from the start without From), round past the end, that
// passes Takes; From itself last.
TWinControl* NextIn(const std::vector<TWinControl*>& List, TWinControl* From, bool Forward,
                    const std::function<bool(TWinControl*)>& Takes) {
  const auto n = static_cast<int>(List.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (List[i] == From) at = i;
  if (at < 0) at = Forward ? n - 1 : 0;
  for (int k = 1; k <= n; ++k) {
    TWinControl* c = List[((Forward ? at + k : at - k) % n + n) % n];
    if (Takes(c)) return c;
  }
  return nullptr;
}

TEST_F(EditorTabOrder, TheWalkFollowsTheOrderWorkedOutByHand) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(20, 20, 400, 400);
  TForm* f = form.get();
  auto* a = Put<TEdit>(f, f, 5);
  auto* p1 = Put<TPanel>(f, f, 30);
  p1->SetHeight(150);
  auto* b = Put<TEdit>(p1, f, 5);
  auto* p2 = Put<TPanel>(p1, f, 30);
  p2->SetHeight(60);
  auto* c = Put<TEdit>(p2, f, 5);
  c->SetTabStop(false);
  auto* t1 = Put<TuiTextEdit>(p2, f, 30);
  auto* d = Put<TEdit>(p1, f, 100);
  d->Hide();
  auto* e = Put<TEdit>(f, f, 190);
  e->SetEnabled(false);
  auto* host = Put<TEdit>(f, f, 215);
  host->SetHeight(40);
  auto* x = static_cast<TuiTextEdit*>(TuiCustomEdit::CreateInPlace(TuiTextEdit::StaticClass(), f));
  x->SetParent(host);
  x->SetBounds(2, 2, 60, 20);
  auto* t2 = Put<TuiTextEdit>(f, f, 260);
  auto* g = Put<TButton>(f, f, 290);
  // Made A, P1, E, host, T2, G; P1 holds B, P2, D.
  g->SetTabOrder(0);
  b->SetTabOrder(1);
  f->Show();
  Host().ProcessMessages();
  a->SetFocus();
  Host().ProcessMessages();
  TWinControl* i1 = InnerOf(t1);
  TWinControl* ix = InnerOf(x);
  TWinControl* i2 = InnerOf(t2);
  ASSERT_EQ(i1->Parent(), t1);

  // The shown in-place editor stands in for its host.
  EXPECT_EQ(f->GetTabOrderList(),
            (std::vector<TWinControl*>{g, a, p1, p2, c, t1, i1, b, d, e, x, ix, t2, i2}));
  // The focused inner edit takes its editor's place.
  t1->SetFocus();
  Host().ProcessMessages();
  ASSERT_EQ(f->GetActiveControl(), i1);
  EXPECT_EQ(f->GetTabOrderList(), (std::vector<TWinControl*>{g, a, p1, p2, c, i1, b, d, e, x, ix, t2, i2}));
  // Under P1 alone: the same places.
  EXPECT_EQ(p1->GetTabOrderList(), (std::vector<TWinControl*>{p2, c, i1, b, d}));
  EXPECT_EQ(f->FindNextControl(i1, true, true, false), b);
  EXPECT_EQ(f->FindNextControl(i1, false, true, false), a);
  EXPECT_EQ(f->FindNextControl(g, false, true, false), i2);

  // Every step of Tab and Shift+Tab, with and without tab stops looked at, and with the focus in
  // each of the editors, lands where the order says.
  for (TWinControl* focus : std::vector<TWinControl*>{a, t1, t2}) {
    focus->SetFocus();
    Host().ProcessMessages();
    const std::vector<TWinControl*> order = f->GetTabOrderList();
    for (bool checkTabStop : {true, false})
      for (bool forward : {true, false})
        for (TWinControl* from : order) {
          SCOPED_TRACE(std::string(from->ClassName()) + (forward ? " forward" : " back") +
                       (checkTabStop ? " to a tab stop" : ""));
          const auto takes = [&](TWinControl* w) { return (!checkTabStop || w->GetTabStop()) && w->CanFocus(); };
          EXPECT_EQ(f->FindNextControl(from, forward, checkTabStop, false), NextIn(order, from, forward, takes));
        }
  }

  // Hidden, the in-place editor gives its host its place back; a tab order set later counts.
  x->Hide();
  e->SetTabOrder(0);
  a->SetFocus();
  Host().ProcessMessages();
  EXPECT_EQ(f->GetTabOrderList(),
            (std::vector<TWinControl*>{e, g, a, p1, p2, c, t1, i1, b, d, host, x, ix, t2, i2}));
  EXPECT_EQ(f->FindNextControl(b, true, true, false), host);
  EXPECT_EQ(f->FindNextControl(nullptr, true, true, false), g);
  EXPECT_EQ(f->FindNextControl(nullptr, false, true, false), i2);
  // A control freed from the middle leaves the order, and the places after it are found again.
  delete a;
  EXPECT_EQ(f->GetTabOrderList(), (std::vector<TWinControl*>{e, g, p1, p2, c, t1, i1, b, d, host, x, ix, t2, i2}));
  EXPECT_EQ(f->FindNextControl(g, true, true, false), t1);
  EXPECT_EQ(host->GetTabOrder(), 3);
}

}  // namespace
