// The message box form shared by MessageBox, MessageDlg and the exception display, and the window
// layer's MessageBox routine built on it.
#include <algorithm>
#include <memory>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/UserLanguage.h"

DEFINE_METACLASS(TMessageForm)

namespace {
constexpr int kMessageMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kMessageButtonWidth = 75, kMessageButtonHeight = 25, kButtonGap = 8;

class TMessageIcon : public TGraphicControl {
  DECLARE_METACLASS(TMessageIcon, TGraphicControl)
 public:
  TMessageIcon(TComponent* AOwner, UINT Kind) : TGraphicControl(AOwner), FKind(Kind) {}
  UINT Kind() const { return FKind; }

 protected:
  void Paint() override { DrawMessageIcon(Canvas()->Handle(), 0, 0, FKind); }

 private:
  UINT FKind;
};

DEFINE_METACLASS(TMessageIcon)

bool HasIcon(UINT Kind) {
  const UINT k = Kind & MB_ICONMASK;
  return k == MB_ICONHAND || k == MB_ICONQUESTION || k == MB_ICONEXCLAMATION || k == MB_ICONASTERISK;
}

// The text's size when wrapped at MaxWidth, in the form's font.
SIZE MeasureText(TFont* Font, const AnsiString& Text, int MaxWidth) {
  TRect r = Rect(0, 0, MaxWidth, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font->Handle());
  const AnsiString measured = Text.empty() ? AnsiString(" ") : Text;
  DrawTextA(dc, measured.c_str(), static_cast<int>(measured.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  DeleteDC(dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

struct TBoxButtons {
  std::vector<TMessageButtonDef> Buttons;
  int Cancel = -1;
};

TBoxButtons BoxButtons(UINT Type) {
  const bool ru = UserLanguageIsRussian();
  const TMessageButtonDef ok{"OK", mrOk};
  const TMessageButtonDef cancel{ru ? "Отмена"_cp1251 : "Cancel", mrCancel};
  const TMessageButtonDef abort{ru ? "&Прервать"_cp1251 : "&Abort", mrAbort};
  const TMessageButtonDef retry{ru ? "&Повтор"_cp1251 : "&Retry", mrRetry};
  const TMessageButtonDef ignore{ru ? "&Пропустить"_cp1251 : "&Ignore", mrIgnore};
  const TMessageButtonDef yes{ru ? "&Да"_cp1251 : "&Yes", mrYes};
  const TMessageButtonDef no{ru ? "&Нет"_cp1251 : "&No", mrNo};
  // Escape answers Cancel where there is one, OK when it stands alone, and nothing otherwise.
  switch (Type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{ok, cancel}, 1};
    case MB_ABORTRETRYIGNORE: return {{abort, retry, ignore}, -1};
    case MB_YESNOCANCEL: return {{yes, no, cancel}, 2};
    case MB_YESNO: return {{yes, no}, -1};
    case MB_RETRYCANCEL: return {{retry, cancel}, 1};
    default: return {{ok}, 0};
  }
}

int DefaultIndex(UINT Type, int Count) {
  const int index = static_cast<int>((Type & MB_DEFMASK) >> 8);
  return index < Count ? index : 0;
}
}  // namespace

TMessageForm::TMessageForm(TComponent* AOwner, const AnsiString& Text, const AnsiString& Title, UINT Flags)
    : TForm(AOwner), FMessage(Text), FIconKind(Flags & MB_ICONMASK) {
  SetCaption(Title);
  const TBoxButtons b = BoxButtons(Flags);
  Build(b.Buttons, DefaultIndex(Flags, static_cast<int>(b.Buttons.size())), b.Cancel);
  // Without a cancel answer the box cannot be closed from its caption either.
  if (b.Cancel < 0) SetBorderIcons(TBorderIcons{});
}

TMessageForm::TMessageForm(TComponent* AOwner, const AnsiString& Text, const AnsiString& Title, UINT Icon,
                           const std::vector<TMessageButtonDef>& Buttons, int Default, int Cancel)
    : TForm(AOwner), FMessage(Text), FIconKind(Icon & MB_ICONMASK) {
  SetCaption(Title);
  Build(Buttons, Default, Cancel);
}

void TMessageForm::Build(const std::vector<TMessageButtonDef>& Buttons, int Default, int Cancel) {
  SetBorderStyle(bsDialog);
  SetPosition(poDesigned);  // DoShow centres it
  KeyPreview = false;

  const bool icon = HasIcon(FIconKind);
  const int textLeft = kMessageMargin + (icon ? kIconSize + kIconGap : 0);
  // Lines wrap at half the screen's width.
  const int screenWidth = Screen != nullptr ? Screen->Width() : 1280;
  const int maxText = std::max(160, screenWidth / 2 - textLeft - kMessageMargin);
  const SIZE text = MeasureText(Font(), FMessage, maxText);
  const int content = icon ? std::max<int>(kIconSize, text.cy) : text.cy;

  if (icon) {
    auto* image = new TMessageIcon(this, FIconKind);
    image->SetName("Image");
    image->SetBounds(kMessageMargin, kMessageMargin, kIconSize, kIconSize);
    image->SetParent(this);
  }
  auto* label = new TLabel(this);
  label->SetName("Message");
  label->SetAutoSize(false);
  label->SetShowAccelChar(false);
  label->SetWordWrap(true);
  // A short text stands level with the middle of the icon.
  label->SetBounds(textLeft, kMessageMargin + (content - text.cy) / 2, text.cx, text.cy);
  label->SetCaption(FMessage);
  label->SetParent(this);

  const int count = static_cast<int>(Buttons.size());
  const int rowWidth = count * kMessageButtonWidth + std::max(0, count - 1) * kButtonGap;
  const int clientWidth = std::max(textLeft + text.cx + kMessageMargin, rowWidth + 2 * kMessageMargin);
  const int top = kMessageMargin + content + kMessageMargin + 4;
  int x = (clientWidth - rowWidth) / 2;
  for (int i = 0; i < count; ++i) {
    auto* button = new TButton(this);
    button->SetCaption(Buttons[static_cast<std::size_t>(i)].Caption);
    button->SetModalResult(Buttons[static_cast<std::size_t>(i)].Result);
    button->SetDefault(i == Default);
    button->SetCancel(i == Cancel);
    button->SetBounds(x, top, kMessageButtonWidth, kMessageButtonHeight);
    button->SetParent(this);
    x += kMessageButtonWidth + kButtonGap;
  }
  // The default button comes first in the tab order, so it holds the focus when the box opens.
  for (Integer i = 0; i < ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(Components(i)); button != nullptr && button->GetDefault())
      button->SetTabOrder(0);
  SetClientSize(clientWidth, top + kMessageButtonHeight + kMessageMargin);
  FBuilt = true;
}

void TMessageForm::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (FBuilt && (ALeft != GetLeft() || ATop != GetTop())) FPlaced = true;
  TForm::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TMessageForm::CentreOn(HWND Owner) {
  FPlaced = true;
  HWND window = Owner != nullptr && IsWindow(Owner) ? GetAncestor(Owner, GA_ROOT) : nullptr;
  if (window != nullptr && !IsWindowVisible(window)) window = nullptr;
  // The box stays on the monitor of the window it belongs to.
  HMONITOR monitor = window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST) : DisplayMonitors().front();
  MONITORINFO info;
  if (!GetMonitorInfo(monitor, &info)) SystemParametersInfo(SPI_GETWORKAREA, 0, &info.rcWork, 0);
  const TRect area = info.rcWork;
  RECT r{area.left, area.top, area.right, area.bottom};
  if (window != nullptr) GetWindowRect(window, &r);
  const int w = GetWidth(), h = GetHeight();
  const int left = std::clamp<int>((r.left + r.right - w) / 2, area.left, std::max<int>(area.left, area.right - w));
  const int top = std::clamp<int>((r.top + r.bottom - h) / 2, area.top, std::max<int>(area.top, area.bottom - h));
  SetBounds(left, top, w, h);
}

void TMessageForm::DoShow() {
  // The window it opens over is still the active one: the box activates once shown.
  if (!FPlaced && GetPosition() == poDesigned) CentreOn(GetActiveWindow());
  TForm::DoShow();
}

int MessageBoxForWindow(HWND Owner, const char* Text, const char* Caption, UINT Type) {
  if (Application == nullptr) return 0;
  const AnsiString title = Caption != nullptr ? AnsiString(Caption) : UserLanguageIsRussian() ? "Ошибка"_cp1251 : "Error";
  std::unique_ptr<TMessageForm> box(new TMessageForm(Application, Text != nullptr ? Text : "", title, Type));
  HWND top = Owner != nullptr && IsWindow(Owner) ? GetAncestor(Owner, GA_ROOT) : nullptr;
  if (top != nullptr) box->CentreOn(top);
  // ShowModal holds the forms back; a window of another kind is held back here.
  const bool holdOwner = top != nullptr && dynamic_cast<TCustomForm*>(FindControl(top)) == nullptr && IsWindowEnabled(top);
  TModalResult result = mrNone;
  try {
    // Inside: a disabling that fails part way (it repaints, which may need memory) is undone.
    if (holdOwner) EnableWindow(top, FALSE);
    MessageBeep(Type & MB_ICONMASK);
    result = box->ShowModal();
  } catch (...) {
    if (holdOwner && IsWindow(top)) EnableWindow(top, TRUE);
    throw;
  }
  if (holdOwner && IsWindow(top)) EnableWindow(top, TRUE);
  return result;  // the modal results are the ID* answers
}
