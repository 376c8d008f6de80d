/*
 * Builds and runs the modal colour window and hands its result back to the dialog component.
 * Execute creates the form from the stored colour, options and custom colour list, shows it, and
 * then copies back the chosen colour (only on OK) and the custom cells. Inside the form each input
 * ends in FromRGB or FromHLS, which set both forms of the colour and call ShowColor to bring the
 * edits, spectrum, bar and preview into line. FUpdating keeps the edits changed on the way from
 * starting another round.
 */
#include "platform/forms/ColorDialog.h"

#include <memory>

#include "platform/forms/ColorPickers.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/UserLanguage.h"

DEFINE_METACLASS(TColorDialog)

BEGIN_PUBLISHED_TABLE(TColorDialog)
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clBlack).WithIdents(ColorIdents()),
  Prop("CustomColors", &Self::FCustomColors),
  Prop("Options", &Self::GetOptions, &Self::SetOptions).Default(TColorDialogOptions{}),
END_PUBLISHED_TABLE

const TColor BasicDialogColors[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

namespace {

// Must match the 8 by 2 custom grid built in the form's constructor; the entry names ColorA to
// ColorP follow from it.
constexpr int kCustomCount = 16;
constexpr int kMargin = 8;
constexpr int kLeftWidth = 2 * kMargin + 8 * TColorGrid::CellWidth;  // the part shown at first
constexpr int kFullWidth = 502;
constexpr int kButtonTop = 280;
constexpr int kRightLeft = kLeftWidth + 6;

// Texts fills this by position, so a new member needs its text at the same place in both language
// lists.
struct TColorTexts {
  AnsiString Caption, Basic, Custom, Define, Ok, Cancel, ColorSolid, Hue, Sat, Lum, Red, Green, Blue, Add;
};

TColorTexts Texts() {
  if (UserLanguageIsRussian())
    return {"Цвет"_cp1251,        "&Основные цвета:"_cp1251, "&Дополнительные цвета:"_cp1251,
            "О&пределить цвет >>"_cp1251, "OK",          "Отмена"_cp1251,
            "Цвет|Заливка"_cp1251, "Оттено&к:"_cp1251,  "Кон&траст:"_cp1251,
            "&Яркость:"_cp1251,   "К&расный:"_cp1251,   "&Зелёный:"_cp1251,
            "&Синий:"_cp1251,     "&Добавить в набор"_cp1251};
  return {"Color", "&Basic colors:", "&Custom colors:", "&Define Custom Colors >>", "OK", "Cancel", "Color|S&olid",
          "Hu&e:", "&Sat:", "&Lum:", "&Red:", "&Green:", "Bl&ue:", "&Add to Custom Colors"};
}

// Index 0 gives "ColorA" and 15 gives "ColorP". Reading and saving both use it, so stored lists
// depend on these names.
AnsiString CustomColorName(int Index) { return AnsiString("Color") + static_cast<char>('A' + Index); }

// An edit that takes digits only.
class TNumberEdit : public TEdit {
 public:
  using TEdit::TEdit;

 protected:
  // The digit style is added after the inherited call has filled in Params.
  void CreateParams(TCreateParams& Params) override {
    TEdit::CreateParams(Params);
    Params.Style |= ES_NUMBER;
  }
};

}  // namespace

// The dialog's window. The colour is held twice: as RGB and as hue, luminance and saturation;
// whichever side the user changed is kept as typed and the other side follows, since a round trip
// through the other scale need not give the same numbers back.
class TColorDialogForm : public TForm {
  DECLARE_METACLASS(TColorDialogForm, TForm)
 public:
  TColorDialogForm(TComponent* AOwner, TColor AColor, TColorDialogOptions Options, const TStrings* CustomColors);
  TColor CurrentColor() const { return FColor; }
  void SaveCustomColors(TStrings* Strings) const;

 private:
  template <class T>
  T* Add(T* Control, const char* Name, int Left, int Top, int Width, int Height, bool Right);
  TLabel* AddLabel(const AnsiString& Caption, int Left, int Top, int Width, bool Right);
  TNumberEdit* AddEdit(const char* Name, int Left, int Top);
  void Expand();
  void FromRGB(TColor Color, TObject* Source);
  void FromHLS(Word Hue, Word Lum, Word Sat, TObject* Source);
  void ShowColor(TObject* Source);
  void EditChanged(TObject* Sender);
  void AddCustom();

  TColorGrid* FBasic = nullptr;
  TColorGrid* FCustom = nullptr;
  TButton* FDefine = nullptr;
  TColorSpectrum* FSpectrum = nullptr;
  TLuminanceBar* FLumBar = nullptr;
  TPanel* FPreview = nullptr;
  TNumberEdit* FEdits[6] = {};  // hue, sat, lum, red, green, blue
  // Controls that stay hidden until Expand shows them. The form is their owner; this list only
  // points at them.
  std::vector<TControl*> FRightPart;
  TColor FColor = clBlack;
  Word FHue = 0, FLum = 0, FSat = 0;
  // True while the code itself sets edit texts, so that EditChanged ignores the OnChange calls
  // this causes.
  bool FUpdating = false;
};

DEFINE_METACLASS(TColorDialogForm)

template <class T>
T* TColorDialogForm::Add(T* Control, const char* Name, int Left, int Top, int Width, int Height, bool Right) {
  Control->SetName(Name);
  Control->SetBounds(Left, Top, Width, Height);
  Control->SetParent(this);
  if (Right) {
    Control->SetVisible(false);
    FRightPart.push_back(Control);
  }
  return Control;
}

TLabel* TColorDialogForm::AddLabel(const AnsiString& Caption, int Left, int Top, int Width, bool Right) {
  auto* label = new TLabel(this);
  // Turned off before the caption is set, so that the text does not change the width given by the
  // caller.
  label->SetAutoSize(false);
  label->SetCaption(Caption);
  label->SetBounds(Left, Top, Width, 13);
  label->SetParent(this);
  if (Right) {
    label->SetVisible(false);
    FRightPart.push_back(label);
  }
  return label;
}

TNumberEdit* TColorDialogForm::AddEdit(const char* Name, int Left, int Top) {
  auto* edit = Add(new TNumberEdit(this), Name, Left, Top, 32, 21, true);
  // Three digits are enough for the largest values, 240 and 255.
  edit->SetMaxLength(3);
  edit->OnChange = [this](TObject* Sender) { EditChanged(Sender); };
  return edit;
}

TColorDialogForm::TColorDialogForm(TComponent* AOwner, TColor AColor, TColorDialogOptions Options,
                                   const TStrings* CustomColors)
    : TForm(AOwner) {
  const TColorTexts t = Texts();
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetCaption(t.Caption);

  // The left part: the cells and the buttons.
  auto* basicLabel = AddLabel(t.Basic, kMargin, kMargin, 8 * TColorGrid::CellWidth, false);
  FBasic = Add(new TColorGrid(this, 8, 6), "BasicColors", kMargin, 24, 8 * TColorGrid::CellWidth,
               6 * TColorGrid::CellHeight, false);
  basicLabel->SetFocusControl(FBasic);
  // The 8 by 6 grid has 48 cells, one for each entry of BasicDialogColors.
  for (int i = 0; i < FBasic->CellCount(); ++i) FBasic->SetColors(i, BasicDialogColors[i]);
  auto* customLabel = AddLabel(t.Custom, kMargin, 170, 8 * TColorGrid::CellWidth, false);
  FCustom = Add(new TColorGrid(this, 8, 2), "CustomColors", kMargin, 186, 8 * TColorGrid::CellWidth,
                2 * TColorGrid::CellHeight, false);
  customLabel->SetFocusControl(FCustom);
  for (int i = 0; i < kCustomCount; ++i) {
    TColor c = clWhite;
    Integer value = 0;
    const AnsiString text = CustomColors != nullptr ? CustomColors->Values(CustomColorName(i)) : AnsiString();
    // The value is hex with blue first, so "0000FF" is red and "FF8000" is blue 255, green 128,
    // red 0. The mask drops anything above the three colour bytes. A missing or unreadable entry,
    // or a null list, leaves the cell white.
    if (!text.empty() && TryStrToInt("$" + text, value)) c = value & 0xFFFFFF;
    FCustom->SetColors(i, c);
  }
  FCustom->SetItemIndex(0);  // where "Add to custom colours" puts the next colour
  FDefine = Add(new TButton(this), "DefineButton", kMargin, 240, 8 * TColorGrid::CellWidth, 23, false);
  FDefine->SetCaption(t.Define);
  // Expand checks this button's enabled state, so disabling it here also blocks a later call.
  FDefine->SetEnabled(!Options.Contains(cdPreventFullOpen));
  FDefine->OnClick = [this](TObject*) { Expand(); };
  auto* ok = Add(new TButton(this), "OKButton", kMargin, kButtonTop, 66, 23, false);
  ok->SetCaption(t.Ok);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = Add(new TButton(this), "CancelButton", kMargin + 72, kButtonTop, 66, 23, false);
  cancel->SetCaption(t.Cancel);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);

  // The right part, hidden until asked for.
  FSpectrum = Add(new TColorSpectrum(this), "Spectrum", kRightLeft, kMargin, 234, 192, true);
  // Hue and saturation come from the spectrum and the luminance stays. At luminance 0 the colour
  // therefore remains black wherever the user clicks, but the picked hue and saturation are kept
  // and show once the luminance is raised.
  FSpectrum->OnChange = [this](TObject* Sender) { FromHLS(FSpectrum->Hue(), FLum, FSpectrum->Saturation(), Sender); };
  // The 10 pixels beyond the bar's own width are room for its arrow.
  FLumBar = Add(new TLuminanceBar(this), "LuminanceBar", kFullWidth - kMargin - TLuminanceBar::BarWidth - 10, kMargin, TLuminanceBar::BarWidth + 10, 192, true);
  FLumBar->OnChange = [this](TObject* Sender) { FromHLS(FHue, FLumBar->Luminance(), FSat, Sender); };
  FPreview = Add(new TPanel(this), "Preview", kRightLeft, 208, 70, 42, true);
  FPreview->SetBevelOuter(bvLowered);
  FPreview->SetCaption("");
  AddLabel(t.ColorSolid, kRightLeft, 254, 76, true);
  const AnsiString* captions[6] = {&t.Hue, &t.Sat, &t.Lum, &t.Red, &t.Green, &t.Blue};
  const char* names[6] = {"HueEdit", "SatEdit", "LumEdit", "RedEdit", "GreenEdit", "BlueEdit"};
  // Two columns of three: hue, sat, lum, then red, green, blue. For i = 4 (green) col and row are
  // both 1, so the label starts at kRightLeft + 174 and the edit at top 231. EditChanged relies on
  // this order of FEdits.
  for (int i = 0; i < 6; ++i) {
    const int col = i / 3, row = i % 3;
    const int labelLeft = kRightLeft + 78 + col * 96, top = 208 + row * 23;
    TLabel* label = AddLabel(*captions[i], labelLeft, top + 4, 58, true);
    FEdits[i] = AddEdit(names[i], labelLeft + 58, top);
    label->SetFocusControl(FEdits[i]);
  }
  auto* add = Add(new TButton(this), "AddButton", kRightLeft, kButtonTop, kFullWidth - kMargin - kRightLeft, 23, true);
  add->SetCaption(t.Add);
  add->OnClick = [this](TObject*) { AddCustom(); };

  SetClientSize(kLeftWidth, kButtonTop + 23 + kMargin);
  // ColorToRGB turns a system colour into plain RGB, which the cell comparison below needs. With
  // no source control all six edits get their text.
  FromRGB(static_cast<TColor>(ColorToRGB(AColor)), nullptr);
  // The cell of the starting colour is the current one.
  for (int i = 0; i < FBasic->CellCount(); ++i)
    if (FBasic->Colors(i) == FColor) {
      // The first match wins: RGB(64, 0, 64) is in cells 38 and 46, and cell 38 becomes current.
      FBasic->SetItemIndex(i);
      break;
    }
  FBasic->OnChange = [this](TObject* Sender) { FromRGB(FBasic->Colors(FBasic->ItemIndex()), Sender); };
  FCustom->OnChange = [this](TObject* Sender) { FromRGB(FCustom->Colors(FCustom->ItemIndex()), Sender); };
  // When both options are set, cdPreventFullOpen wins and the right part stays closed.
  if (Options.Contains(cdFullOpen) && !Options.Contains(cdPreventFullOpen)) Expand();
  FBasic->SetTabOrder(0);  // holds the focus when the window opens
}

void TColorDialogForm::Expand() {
  // A disabled button means that opening is forbidden or already done, so a second call does
  // nothing.
  if (!FDefine->GetEnabled()) return;
  for (TControl* control : FRightPart) control->SetVisible(true);
  SetClientWidth(kFullWidth);
  // The focus has to leave the button before it is disabled, and the hue edit can take it only now
  // that it is visible.
  if (FDefine->Focused()) FEdits[0]->SetFocus();
  FDefine->SetEnabled(false);
}

void TColorDialogForm::FromRGB(TColor Color, TObject* Source) {
  FColor = Color;
  // Grays come back with hue 160 and saturation 0, so RGB(128, 128, 128) shows as 160, 0, 120 and
  // the earlier hue is lost.
  ColorRGBToHLS(Color, FHue, FLum, FSat);
  ShowColor(Source);
}

void TColorDialogForm::FromHLS(Word Hue, Word Lum, Word Sat, TObject* Source) {
  // The three values are stored as given, not worked out again from the rounded RGB, so the edits
  // and markers stay where the user put them.
  FHue = Hue;
  FLum = Lum;
  FSat = Sat;
  FColor = ColorHLSToRGB(Hue, Lum, Sat);
  ShowColor(Source);
}

void TColorDialogForm::ShowColor(TObject* Source) {
  FUpdating = true;
  const COLORREF rgb = ColorToRGB(FColor);
  const int values[6] = {FHue, FSat, FLum, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
  for (int i = 0; i < 6; ++i) {
    const AnsiString text = IntToStr(values[i]);
    // The edit being typed in is left alone, so its text and caret are not disturbed: "007" stays
    // "007" while the other edits follow. Edits that already show the right text are skipped.
    if (FEdits[i] != Source && FEdits[i]->GetText() != text) FEdits[i]->SetText(text);
  }
  // These setters do not call OnChange, so updating the pickers cannot lead back into FromHLS.
  FSpectrum->SetHueSaturation(FHue, FSat);
  FLumBar->SetHueSaturation(FHue, FSat);
  FLumBar->SetLuminance(FLum);
  FPreview->SetColor(FColor);
  FUpdating = false;
}

void TColorDialogForm::EditChanged(TObject* Sender) {
  if (FUpdating) return;
  // Finds the sender's place in FEdits: 0 to 2 are hue, sat and lum, 3 to 5 red, green and blue.
  int index = 0;
  while (index < 6 && FEdits[index] != Sender) ++index;
  Integer value = 0;
  if (index == 6 || !TryStrToInt(FEdits[index]->GetText(), value)) return;  // empty while typing
  // Hue is a circle, so its last value is 239; saturation and luminance reach 240. Typing 300 as
  // the hue gives 239, as red 255.
  const int limit = index == 0 ? HLSMAX - 1 : index < 3 ? HLSMAX : 255;
  if (value > limit) {
    // Too large: the edit shows the largest value instead.
    value = limit;
    FUpdating = true;
    FEdits[index]->SetText(IntToStr(value));
    // Puts the caret behind the replaced text, so that typing goes on at the end.
    FEdits[index]->SetSelStart(static_cast<Integer>(FEdits[index]->GetText().size()));
    FUpdating = false;
  }
  if (index < 3) {
    // The array follows the edits (hue, sat, lum), but FromHLS takes luminance second, hence the
    // order 0, 2, 1 in the call.
    Word hls[3] = {FHue, FSat, FLum};
    hls[index] = static_cast<Word>(value);
    FromHLS(hls[0], hls[2], hls[1], Sender);
  } else {
    const COLORREF rgb = ColorToRGB(FColor);
    int channels[3] = {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
    // Only the edited channel changes: index 4 is green and goes to channels[1], while red and
    // blue keep their current values.
    channels[index - 3] = value;
    FromRGB(static_cast<TColor>(RGB(channels[0], channels[1], channels[2])), Sender);
  }
}

void TColorDialogForm::AddCustom() {
  int target = FCustom->ItemIndex();
  // With no current cell the colour goes into the first one.
  if (target < 0) target = 0;
  FCustom->SetColors(target, FColor);
  // Moves on so that repeated adds fill the cells in turn, going from 15 back to 0. SetItemIndex
  // does not call OnChange, so the next cell's old colour does not replace the current one.
  FCustom->SetItemIndex((target + 1) % kCustomCount);
}

void TColorDialogForm::SaveCustomColors(TStrings* Strings) const {
  Strings->BeginUpdate();
  Strings->Clear();
  // Six hex digits with blue first, the form the constructor reads back: pure red in the first
  // cell gives "ColorA=0000FF".
  for (int i = 0; i < kCustomCount; ++i)
    Strings->Add(CustomColorName(i) + "=" + IntToHex(static_cast<Cardinal>(FCustom->Colors(i)) & 0xFFFFFF, 6));
  Strings->EndUpdate();
}

// ---- TColorDialog ----

TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner), FCustomColors(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute() {
  auto form = std::make_unique<TColorDialogForm>(Application, FColor, FOptions, FCustomColors.get());
  form->OnShow = [this](TObject*) { DoShow(); };
  // ShowModal returns once the window is answered; any result but mrOk leaves FColor as it was.
  const bool ok = form->ShowModal() == mrOk;
  if (ok) FColor = form->CurrentColor();
  form->SaveCustomColors(FCustomColors.get());
  // The colours have to be read out before this. The window is then gone by the time DoClose runs.
  form.reset();
  DoClose();
  return ok;
}
