#pragma once
// A text control of a shown form worked as a user works it (a click, a drag, a double click, a key, a
// paste) and its text set by the program, on a text of a given length: how many characters the text
// calls laid out meanwhile, the paint that follows included. For tests and benchmarks that see how
// a control's work grows with its text. For programs that link platform/forms and platform/host.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/forms/Clipbrd.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Memo.h"
#include "platform/gdi/TextWork.h"
#include "platform/host/HeadlessHost.h"

// A kind of text control: how one is made on a form and how the program sets its text.
struct TTextControlKind {
  const char* Name;
  std::function<TWinControl*(TWinControl* AParent)> Make;
  std::function<void(TWinControl* AControl, const AnsiString& AText)> SetText;
};

// A control of the class C placed on the parent, W x H.
template <class C>
C* PlacedTextControl(TWinControl* AParent, int W = 200, int H = 24) {
  auto* c = new C(AParent);
  c->SetParent(AParent);
  c->SetBounds(10, 10, W, H);
  return c;
}

// The platform's text controls: an edit, a memo wrapping its lines and one that does not, a combo box.
inline std::vector<TTextControlKind> PlatformTextControlKinds() {
  const auto setText = [](TWinControl* AControl, const AnsiString& AText) { AControl->SetText(AText); };
  const auto memo = [](TWinControl* AParent, bool AWrap) -> TWinControl* {
    auto* m = PlacedTextControl<TMemo>(AParent, 200, 80);
    m->SetWordWrap(AWrap);
    if (!AWrap) m->SetScrollBars(ssHorizontal);
    return m;
  };
  return {
      {"an edit", [](TWinControl* AParent) -> TWinControl* { return PlacedTextControl<TEdit>(AParent); }, setText},
      {"a memo wrapping its lines", [memo](TWinControl* AParent) { return memo(AParent, true); }, setText},
      {"a memo with a long line", [memo](TWinControl* AParent) { return memo(AParent, false); }, setText},
      {"a combo box",
       [](TWinControl* AParent) -> TWinControl* {
         auto* c = PlacedTextControl<TComboBox>(AParent);
         for (const char* item : {"Durum", "Spelt", "Emmer"}) c->Items()->Add(item);
         return c;
       },
       setText},
  };
}

enum class TTextAction { Click, Drag, DoubleClick, Key, Paste, SetText };
inline constexpr TTextAction kTextActions[] = {TTextAction::Click, TTextAction::Drag, TTextAction::DoubleClick,
                                               TTextAction::Key,   TTextAction::Paste, TTextAction::SetText};

inline const char* TextActionName(TTextAction AAction) {
  switch (AAction) {
    case TTextAction::Click: return "a click";
    case TTextAction::Drag: return "a drag";
    case TTextAction::DoubleClick: return "a double click";
    case TTextAction::Key: return "a key";
    case TTextAction::Paste: return "a paste";
    case TTextAction::SetText: return "the text set";
  }
  return "";
}

// Words with spaces, as a long sample note is, ALength characters.
inline AnsiString LongTextOf(int ALength) {
  static const AnsiString words = "durum wheat vitreous kernels sample ";
  AnsiString s;
  s.reserve(static_cast<std::size_t>(ALength));
  while (static_cast<int>(s.size()) < ALength) s += words;
  s.resize(static_cast<std::size_t>(ALength));
  return s;
}

class TTextControlWork {
 public:
  TTextControlWork(THeadlessHost& AHost, TWinControl* AControl, const TTextControlKind& AKind)
      : FHost(AHost), FControl(AControl), FKind(AKind) {}

  // The control focused, holding AText, the caret at its end after a click elsewhere in it.
  void Prepare(const AnsiString& AText) {
    FKind.SetText(FControl, AText);
    FControl->SetFocus();
    FHost.ProcessMessages();
    // A click away from where the actions click, so that none of theirs makes a double click.
    Click(12);
    FHost.KeyDown(VK_CONTROL);
    FHost.PressKey(VK_END);
    FHost.KeyUp(VK_CONTROL);
    FHost.ProcessMessages();
  }

  // The characters laid out by the action on the prepared control (AText: the one prepared, set
  // again with its first character changed).
  std::uint64_t Do(TTextAction AAction, const AnsiString& AText) {
    if (AAction == TTextAction::Paste) Clipboard()->SetAsText("kernels 0512 pasted ");
    const std::uint64_t before = GdiTextWork().Characters;
    switch (AAction) {
      case TTextAction::Click: Click(40); break;
      case TTextAction::Drag: {
        const POINT from = At(40), to = At(120);
        FHost.MouseDown(from.x, from.y);
        FHost.MoveMouse(from.x + 40, from.y);
        FHost.MoveMouse(to.x, to.y);
        FHost.MouseUp(to.x, to.y);
        break;
      }
      case TTextAction::DoubleClick:
        Click(40);
        Click(40);
        break;
      case TTextAction::Key: FHost.TypeText("k"); break;
      case TTextAction::Paste:
        FHost.KeyDown(VK_CONTROL);
        FHost.PressKey('V');
        FHost.KeyUp(VK_CONTROL);
        break;
      case TTextAction::SetText: FKind.SetText(FControl, "K" + AText.substr(1)); break;
    }
    FHost.ProcessMessages();
    return GdiTextWork().Characters - before;
  }

 private:
  POINT At(int X) const { return FControl->ClientToScreen(TPoint{X, FControl->GetHeight() / 2}); }
  void Click(int X) {
    const POINT p = At(X);
    FHost.Click(p.x, p.y);
    FHost.ProcessMessages();
  }

  THeadlessHost& FHost;
  TWinControl* FControl;
  const TTextControlKind& FKind;
};
