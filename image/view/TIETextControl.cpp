/*
 * Edits and draws text in which each character has its own format, both as a live control and as a
 * helper that draws memos. FCharFormats holds one index into FFormats per character, and the
 * format records count their users. Edits change these arrays and clear the cached layout;
 * LayoutAndDraw then measures, wraps, aligns and draws, and leaves the positions behind. Caret
 * moves by line and mouse hits read those positions, so they depend on the last layout. SetData
 * comes before drawing, and TakeData hands the data back.
 */
#include "image/view/TIETextControl.h"
#include "image/view/IEViewRound.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "image/model/viewsupport/IEGeometry.h"
#include "image/view/TIEEdit.h"
#include "image/view/TIEImageVect.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Canvas.h"
#include "platform/forms/ColorDialog.h"
#include "platform/forms/FontDialog.h"
#include "platform/forms/Messages.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ClipboardOpen.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WinStyles.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TIETextControl)

// ---- the format record ----

namespace IEMemoFormat {
namespace {
// The record is a plain byte array, read by memcpy so that alignment does not matter. Offsets: use
// count 0, face length 4, face from 5, height 260, style 264, colour 268, background colour 272,
// background style 276, alignment 277.
Integer Get32(const TIEMemoFormat& F, std::size_t Off) {
  Integer v;
  std::memcpy(&v, F.data() + Off, 4);
  return v;
}
void Set32(TIEMemoFormat& F, std::size_t Off, Integer V) { std::memcpy(F.data() + Off, &V, 4); }
}  // namespace
Integer UseCount(const TIEMemoFormat& F) { return Get32(F, 0); }
void SetUseCount(TIEMemoFormat& F, Integer Value) { Set32(F, 0, Value); }
AnsiString Face(const TIEMemoFormat& F) { return AnsiString(reinterpret_cast<const char*>(F.data() + 5), F[4]); }
void SetFace(TIEMemoFormat& F, const AnsiString& Value) {
  const std::size_t n = std::min<std::size_t>(Value.size(), 255);
  // The whole field is zeroed first, since Same compares it byte by byte and the rest of a longer
  // name would make equal faces differ. The length sits in one byte, hence the cut at 255.
  std::memset(F.data() + 4, 0, 256);
  F[4] = static_cast<Byte>(n);
  std::memcpy(F.data() + 5, Value.data(), n);
}
Integer Height(const TIEMemoFormat& F) { return Get32(F, 260); }
void SetHeight(TIEMemoFormat& F, Integer Value) { Set32(F, 260, Value); }
TFontStyles Style(const TIEMemoFormat& F) {
  TFontStyles s;
  const Byte b = F[264];
  if (b & 1) s.Include(fsBold);
  if (b & 2) s.Include(fsItalic);
  if (b & 4) s.Include(fsUnderline);
  if (b & 8) s.Include(fsStrikeOut);
  return s;
}
void SetStyle(TIEMemoFormat& F, TFontStyles Value) {
  // Writes all four bytes from 264, so the three beside the flags are 0 for Same. Bold with
  // underline gives 1 | 4 = 5.
  Set32(F, 264, (Value.Contains(fsBold) ? 1 : 0) | (Value.Contains(fsItalic) ? 2 : 0) |
                    (Value.Contains(fsUnderline) ? 4 : 0) | (Value.Contains(fsStrikeOut) ? 8 : 0));
}
TColor Color(const TIEMemoFormat& F) { return static_cast<TColor>(Get32(F, 268)); }
void SetColor(TIEMemoFormat& F, TColor Value) { Set32(F, 268, static_cast<Integer>(Value)); }
TColor BackColor(const TIEMemoFormat& F) { return static_cast<TColor>(Get32(F, 272)); }
void SetBackColor(TIEMemoFormat& F, TColor Value) { Set32(F, 272, static_cast<Integer>(Value)); }
TBrushStyle BackStyle(const TIEMemoFormat& F) { return static_cast<TBrushStyle>(F[276]); }
void SetBackStyle(TIEMemoFormat& F, TBrushStyle Value) { F[276] = static_cast<Byte>(Value); }
Byte Align(const TIEMemoFormat& F) { return F[277]; }
void SetAlign(TIEMemoFormat& F, Byte Value) { F[277] = Value; }
bool Same(const TIEMemoFormat& A, const TIEMemoFormat& B) {
  // Covers bytes 4 to 279 and leaves out the use count, so records with the same look match
  // however many characters use them.
  return std::memcmp(A.data() + 4, B.data() + 4, 276) == 0;
}
}  // namespace IEMemoFormat

namespace {
// Size in bytes of one format record in the clipboard block.
constexpr std::size_t kRecord = 280;
// Holds the registered clipboard format number, which is 0 until InitTextControlUnit has run.
UINT& TextMemoFormat() {
  static UINT id = 0;
  return id;
}
// The cast matters where char is signed: a character such as 0xE9 would be negative and pass as a
// blank.
bool IsBlank(char C) { return static_cast<Byte>(C) <= 32; }
}  // namespace

UINT IETextMemoClipboardFormat() { return TextMemoFormat(); }

BEGIN_MESSAGE_TABLE(TIETextControl)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, &TIETextControl::CMWantSpecialKey)
  MESSAGE_HANDLER(WM_SIZE, &TIETextControl::WMSize)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TIETextControl::WMEraseBkgnd)
  MESSAGE_HANDLER(WM_KILLFOCUS, &TIETextControl::WMKillFocus)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, &TIETextControl::WMLButtonDblClk)
  MESSAGE_HANDLER(WM_CUT, &TIETextControl::WMCut)
  MESSAGE_HANDLER(WM_COPY, &TIETextControl::WMCopy)
  MESSAGE_HANDLER(WM_PASTE, &TIETextControl::WMPaste)
END_MESSAGE_TABLE

TIETextControl::TIETextControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetCursor(crIBeam);
  ControlStyle.Include(csCaptureMouse);
  ControlStyle.Include(csDoubleClicks);
  FOffscreen = std::make_unique<TBitmap>();
  FOffscreen->SetPixelFormat(pf24bit);
  FTextBrush = std::make_unique<TBrush>();
  FBoxBrush = std::make_unique<TBrush>();
  FBorderPen = std::make_unique<TPen>();
  // Taken after the brushes exist, since DefaultFormat reads the text brush's colour and style.
  CurrentFormat = DefaultFormat();
}

TIETextControl::~TIETextControl() = default;

void TIETextControl::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Without these class styles a resize does not by itself redraw the whole window; WMSize asks
  // for that through Update.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// ---- data ----

void TIETextControl::SetData(std::optional<AnsiString> Text, std::optional<std::vector<Integer>> CharFormats,
                             std::optional<std::vector<TIEMemoFormat>> Formats) {
  // Absent and empty text are told apart, so that TakeData and CopyData can hand back the same
  // kind.
  FTextWasNil = !Text.has_value();
  FText = Text.value_or(AnsiString());
  FCharFormats = CharFormats.value_or(std::vector<Integer>());
  const bool hadFormats = Formats.has_value();
  FFormats = std::move(Formats).value_or(std::vector<TIEMemoFormat>());
  // An objects file may carry fewer indexes than characters: the missing ones name format 0.
  FCharFormats.resize(FText.size(), 0);
  // Built from the current font and text brush, so both must be set up before SetData is called.
  FDefault = DefaultFormat();
  // Text without a format table gets one record, counted as used by the whole text. The indexes
  // filled in above are 0 and so name it.
  if (!hadFormats && !FText.empty()) {
    TIEMemoFormat f = FDefault;
    IEMemoFormat::SetUseCount(f, Length());
    FFormats.push_back(f);
  }
  // Caret and selection are not touched here. Caret must lie within the new text before the next
  // layout, which writes the slot at Caret.
  ResizeLayout();
  ClearLayoutFrom(0);
}

void TIETextControl::TakeData(std::optional<AnsiString>& Text, std::optional<std::vector<Integer>>& CharFormats,
                              std::optional<std::vector<TIEMemoFormat>>& Formats) {
  // Text that came in absent and was then typed and deleted again goes back as empty, because
  // InsertChar clears FTextWasNil.
  if (FTextWasNil && FText.empty())
    Text.reset();
  else
    Text = std::move(FText);
  CharFormats = std::move(FCharFormats);
  Formats = std::move(FFormats);
  // A moved-from string or vector has no promised content, so each is cleared before ResizeLayout
  // takes its size from FText.
  FText.clear();
  FCharFormats.clear();
  FFormats.clear();
  FTextWasNil = true;
  Caret = SelStart = SelEnd = 0;
  ResizeLayout();
}

void TIETextControl::CopyData(std::optional<AnsiString>& Text, std::optional<std::vector<Integer>>& CharFormats,
                              std::optional<std::vector<TIEMemoFormat>>& Formats) const {
  if (FTextWasNil && FText.empty())
    Text.reset();
  else
    Text = FText;
  CharFormats = FCharFormats;
  Formats = FFormats;
}

void TIETextControl::BeginEdit() {
  SelStart = SelEnd = 0;
  Caret = 0;
  FDefault = DefaultFormat();
  CurrentFormat = FDefault;
  ResizeLayout();
  Update();
}

TIEMemoFormat TIETextControl::DefaultFormat() const {
  // Starts from zeroed bytes, so the two bytes after the alignment have a known value when Same
  // compares them.
  TIEMemoFormat f{};
  IEMemoFormat::SetFace(f, Font()->GetName());
  IEMemoFormat::SetHeight(f, Font()->GetHeight());
  IEMemoFormat::SetStyle(f, Font()->GetStyle());
  IEMemoFormat::SetColor(f, Font()->GetColor());
  IEMemoFormat::SetBackColor(f, FTextBrush ? FTextBrush->GetColor() : clWhite);
  IEMemoFormat::SetBackStyle(f, FTextBrush ? FTextBrush->GetStyle() : bsSolid);
  IEMemoFormat::SetAlign(f, DefaultAlign);
  return f;
}

// Falls back to FDefault for a position outside the text or an index outside the table. The
// reference points into FFormats and may dangle once that vector changes, so callers that go on to
// AssignFormat take a copy.
const TIEMemoFormat& TIETextControl::FormatOf(Integer Index) const {
  if (Index < 0 || Index >= Length()) return FDefault;
  const Integer f = FCharFormats[static_cast<std::size_t>(Index)];
  if (f < 0 || f >= static_cast<Integer>(FFormats.size())) return FDefault;
  return FFormats[static_cast<std::size_t>(f)];
}

void TIETextControl::ResizeLayout() {
  // One slot more than there are characters: the last is the position after the text. New slots
  // hold width 0, not measured, and position -1, not laid out. resize adds or cuts only at the
  // end, so a change inside the text also needs ClearLayoutFrom.
  const std::size_t n = FText.size() + 1;
  FWidths.resize(n, 0);
  FHeights.resize(n, 0);
  FLeadings.resize(n, 0);
  FPosX.resize(n, -1);
  FPosY.resize(n, -1);
}

void TIETextControl::ClearLayoutFrom(Integer Index) {
  for (std::size_t i = static_cast<std::size_t>(std::max(Index, 0)); i < FWidths.size(); ++i) {
    FWidths[i] = FHeights[i] = FLeadings[i] = 0;
    FPosX[i] = FPosY[i] = -1;
  }
}

// Positions are -1 from here until the next paint, so a point must be turned into a text position
// before this call.
void TIETextControl::Update() {
  ClearLayoutFrom(0);
  Invalidate();
}

void TIETextControl::SetFixedFormat(bool Value) {
  FFixedFormat = Value;
  Update();
}

// ---- formats ----

Integer TIETextControl::FindFormat(const TIEMemoFormat& R) const {
  for (std::size_t i = 0; i < FFormats.size(); ++i)
    if (IEMemoFormat::Same(FFormats[i], R)) return static_cast<Integer>(i);
  return -1;
}

// Gives the character at Index the look of R and shares an equal record where one exists. Index
// must name a character.
void TIETextControl::AssignFormat(Integer Index, const TIEMemoFormat& R) {
  Integer i = FindFormat(R);
  if (i == -1) {
    TIEMemoFormat f = R;
    IEMemoFormat::SetUseCount(f, 0);
    FFormats.push_back(f);
    i = static_cast<Integer>(FFormats.size()) - 1;
  }
  Integer& slot = FCharFormats[static_cast<std::size_t>(Index)];
  // A slot of -1, as InsertChar leaves it, has no old format to release. The references are taken
  // only after push_back, which may move the records. If the character keeps its format, the count
  // goes down and up again.
  if (slot >= 0 && slot < static_cast<Integer>(FFormats.size())) {
    TIEMemoFormat& old = FFormats[static_cast<std::size_t>(slot)];
    IEMemoFormat::SetUseCount(old, std::max(IEMemoFormat::UseCount(old) - 1, 0));
  }
  slot = i;
  TIEMemoFormat& now = FFormats[static_cast<std::size_t>(i)];
  IEMemoFormat::SetUseCount(now, IEMemoFormat::UseCount(now) + 1);
}

void TIETextControl::GetCharFormat(Integer Index, TIEMemoFormat& R) const {
  if (Length() == 0) return;
  // The clamp lets callers pass Caret - 1 at the start of the text and get the first character's
  // format. With no text R keeps its value.
  R = FormatOf(std::clamp(Index, 0, Length() - 1));
}

void TIETextControl::PurgeFormats() {
  // Runs from the end, so erasing a record does not shift those still to be looked at. With
  // records 0, 1 and 2 and 1 unused, characters naming 2 then name 1. The counts must be right: a
  // character still naming an erased record would take on the one that followed it.
  for (Integer i = static_cast<Integer>(FFormats.size()) - 1; i >= 0; --i) {
    if (IEMemoFormat::UseCount(FFormats[static_cast<std::size_t>(i)]) != 0) continue;
    FFormats.erase(FFormats.begin() + i);
    for (Integer& c : FCharFormats)
      if (c > i) --c;
  }
}

// ---- text ----

void TIETextControl::InsertChar(char Ch) {
  FTextWasNil = false;
  FText.insert(FText.begin() + Caret, Ch);
  FCharFormats.insert(FCharFormats.begin() + Caret, -1);
  AssignFormat(Caret, CurrentFormat);
  ResizeLayout();
  // All characters from here on have moved up by one, so the cached values in these slots belong
  // to other characters. Earlier widths stay valid.
  ClearLayoutFrom(Caret);
  ++Caret;
}

// Removes one character and releases its format, but leaves Caret to the callers. An index outside
// the text changes nothing, so Delete and overwriting can run at the end of the text. A format
// whose count falls to 0 stays in the table until PurgeFormats.
Integer TIETextControl::DeleteChar(Integer Index) {
  if (Index < 0 || Index >= Length()) return Index;
  const Integer f = FCharFormats[static_cast<std::size_t>(Index)];
  if (f >= 0 && f < static_cast<Integer>(FFormats.size())) {
    TIEMemoFormat& r = FFormats[static_cast<std::size_t>(f)];
    IEMemoFormat::SetUseCount(r, std::max(IEMemoFormat::UseCount(r) - 1, 0));
  }
  FText.erase(FText.begin() + Index);
  FCharFormats.erase(FCharFormats.begin() + Index);
  ResizeLayout();
  ClearLayoutFrom(Index);
  return Index;
}

void TIETextControl::DeleteSelection() {
  if (SelStart < SelEnd) {
    // Back to front, so the indexes still to be deleted stay valid.
    for (Integer i = SelEnd - 1; i >= SelStart; --i) DeleteChar(i);
    Caret = SelStart;
  }
  ClearSelection();
}

void TIETextControl::ClearSelection() { SelStart = SelEnd = 0; }

void TIETextControl::UpdateSelection(Integer OldCaret, TShiftState Shift) {
  if (!Shift.Contains(ssShift)) {
    ClearSelection();
    return;
  }
  // SelEnd at 0 means no selection, as ClearSelection leaves it. A first move to the left puts the
  // ends in reverse until the swap below: from 5 to 3 gives 3 to 5.
  if (SelEnd == 0) {
    SelStart = OldCaret;
    SelEnd = Caret;
  } else if (OldCaret < Caret) {
    // With 2 to 5 selected, a caret going from 5 to 6 extends the end, and one going from 2 to 3
    // moves the start to 3.
    if (SelEnd < Caret) SelEnd = Caret;
    else SelStart = Caret;
  } else {
    // With 2 to 5 selected, a caret going from 2 to 1 extends the start, and one going from 5 to 4
    // pulls the end back to 4.
    if (Caret < SelStart) SelStart = Caret;
    else SelEnd = Caret;
  }
  if (SelEnd < SelStart) std::swap(SelStart, SelEnd);
}

// Applies Change to a copy of each selected character's format and then to CurrentFormat, so text
// typed next gets it too; with no selection only CurrentFormat changes. The copy is needed because
// AssignFormat may enlarge FFormats, which the reference from FormatOf points into. Nothing is
// repainted here; KeyDown follows with Update.
template <class F>
void TIETextControl::ChangeSelection(F Change) {
  for (Integer i = SelStart; i < SelEnd && i < Length(); ++i) {
    TIEMemoFormat f = FormatOf(i);
    Change(f);
    AssignFormat(i, f);
  }
  ClearLayoutFrom(SelStart);
  Change(CurrentFormat);
}

void TIETextControl::SetSelectionFont(TFont* F) {
  ChangeSelection([F](TIEMemoFormat& r) {
    IEMemoFormat::SetFace(r, F->GetName());
    IEMemoFormat::SetHeight(r, F->GetHeight());
    IEMemoFormat::SetStyle(r, F->GetStyle());
    IEMemoFormat::SetColor(r, F->GetColor());
  });
}

void TIETextControl::SetSelectionBackColor(TColor C) {
  ChangeSelection([C](TIEMemoFormat& r) { IEMemoFormat::SetBackColor(r, C); });
}

void TIETextControl::IncSelectionFontSize() {
  ChangeSelection([](TIEMemoFormat& r) {
    Integer h = IEMemoFormat::Height(r);
    // As in a Windows font, negative heights are character heights and positive ones cell heights,
    // so growing means moving away from 0: -12 becomes -13 and 12 becomes 13.
    h = h < 0 ? h - 1 : h + 1;
    IEMemoFormat::SetHeight(r, h == 0 ? 1 : h);
  });
}

void TIETextControl::DecSelectionFontSize() {
  ChangeSelection([](TIEMemoFormat& r) {
    Integer h = IEMemoFormat::Height(r);
    h = h < 0 ? h + 1 : h - 1;
    // A height of 0 would ask Windows for a default size, so 1 takes its place: both -1 and 1 end
    // at 1.
    IEMemoFormat::SetHeight(r, h == 0 ? 1 : h);
  });
}

void TIETextControl::ToggleSelectionStyle(Integer S) {
  static constexpr TFontStyle styles[3] = {fsBold, fsItalic, fsUnderline};
  // S is 0 for bold, 1 for italic and 2 for underline; other values are pulled into that range.
  const TFontStyle st = styles[std::clamp(S, 0, 2)];
  auto toggle = [st](TIEMemoFormat& r, bool On) {
    TFontStyles s = IEMemoFormat::Style(r);
    if (On) s.Include(st);
    else s.Exclude(st);
    IEMemoFormat::SetStyle(r, s);
  };
  if (SelStart < SelEnd && SelStart < Length()) {
    // The first selected character decides for the whole selection.
    const bool on = !IEMemoFormat::Style(FormatOf(SelStart)).Contains(st);
    ChangeSelection([&](TIEMemoFormat& r) { toggle(r, on); });
  } else {
    toggle(CurrentFormat, !IEMemoFormat::Style(CurrentFormat).Contains(st));
  }
}

// A is 0 for left, 1 for right, 2 for centred and 3 for justified. It goes to the characters
// between the line feeds around the caret: in "ab", a line feed and "cd" with the caret at 4,
// characters 3 and 4 change.
void TIETextControl::SetParagraphAlign(Byte A) {
  Integer from = 0;
  for (Integer i = std::min(Caret, Length()) - 1; i >= 0; --i)
    if (FText[static_cast<std::size_t>(i)] == '\n') {
      from = i + 1;
      break;
    }
  Integer to = from;
  while (to < Length() && FText[static_cast<std::size_t>(to)] != '\n') ++to;
  for (Integer i = from; i < to; ++i) {
    TIEMemoFormat f = FormatOf(i);
    IEMemoFormat::SetAlign(f, A);
    AssignFormat(i, f);
  }
  ClearLayoutFrom(from);
  // An empty paragraph has no character to hold the alignment, so CurrentFormat carries it to the
  // next one typed.
  IEMemoFormat::SetAlign(CurrentFormat, A);
}

// ---- caret moves ----

void TIETextControl::CaretLeft() {
  if (Caret > 0) --Caret;
}

void TIETextControl::CaretRight() {
  if (Caret < Length()) ++Caret;
}

// Back to the previous line's last character, then one on; a caret on no line laid out stays.
void TIETextControl::CaretHome() {
  const Integer from = Caret;
  while (Caret > 0 && PosY(Caret) >= CaretY) --Caret;
  if (Caret > 0 && Caret < from) ++Caret;
}

// On to the next line's first character, then one back; a caret on no line laid out stays.
void TIETextControl::CaretEnd() {
  const Integer from = Caret;
  while (Caret < Length() && PosY(Caret) == CaretY) ++Caret;
  if (Caret < Length() && Caret > from) --Caret;
}

// Finds the last character of the line above and then the position on that line nearest to CaretX.
// On the first line the walk ends at 0 on the same line, and the caret stays.
void TIETextControl::CaretUp() {
  Integer i = Caret;
  while (i > 0 && PosY(i) >= CaretY) --i;
  if (PosY(i) == PosY(Caret)) return;
  Caret = i;
  while (Caret > 0 && PosX(Caret) > CaretX) --Caret;
  // The walk stops at or left of CaretX, and the next position may be nearer: with 10 and 18
  // around a CaretX of 15 the distances are 5 and 3, so 18 wins.
  if (Caret < Length() && PosY(Caret + 1) == PosY(Caret) &&
      std::abs(PosX(Caret + 1) - CaretX) < std::abs(PosX(Caret) - CaretX))
    ++Caret;
  // On a line that starts to the right of CaretX, such as a centred one, the walk can run on into
  // the line above it. The caret then takes the last character of the intended line.
  if (PosY(Caret) != PosY(i)) Caret = i;
}

// Mirrors CaretUp: i becomes the first character of the next line, the walk goes right, and that
// first character is the fallback when the walk leaves the line.
void TIETextControl::CaretDown() {
  Integer i = Caret;
  while (i < Length() && PosY(i) == CaretY) ++i;
  if (PosY(i) == PosY(Caret)) return;
  Caret = i;
  while (Caret < Length() && PosX(Caret) < CaretX) ++Caret;
  if (Caret > 0 && PosY(Caret - 1) == PosY(Caret) &&
      std::abs(PosX(Caret - 1) - CaretX) < std::abs(PosX(Caret) - CaretX))
    --Caret;
  if (PosY(Caret) != PosY(i)) Caret = i;
}

// Goes back over blanks and then over the word before them, and ends one past the blank in front
// of it: in "ab cd" with the caret at 5, p stops at the blank at 2 and the caret goes to 3.
void TIETextControl::PrevWordStart() {
  auto at = [this](Integer p) { return static_cast<Byte>(FText[static_cast<std::size_t>(p)]); };
  Integer p = Caret - 1;
  while (p >= 1 && p < Length() && at(p) < 33) --p;
  while (p > 0 && p < Length() && at(p) > 32) --p;
  if (p < 0) p = 0;
  if (p < Length() && at(p) <= 32) ++p;
  Caret = std::clamp(p, 0, std::max(Length() - 1, 0));
}

// Passes blanks and then the word after them, so the caret ends on the blank behind the word: in
// "ab cd" from 0 it goes to 2. The result stays at or below Length() - 1, which WMLButtonDblClk
// needs when it indexes FText.
void TIETextControl::NextWordEnd() {
  auto at = [this](Integer p) { return static_cast<Byte>(FText[static_cast<std::size_t>(p)]); };
  Integer p = Caret + 1;
  while (p < Length() && at(p) < 33) ++p;
  while (p < Length() && at(p) > 32) ++p;
  Caret = std::clamp(p, 0, std::max(Length() - 1, 0));
}

void TIETextControl::CaretAtPoint(Integer X, Integer Y) {
  // The walk passes the positions whose top lies above Y and so ends on the first character of the
  // next line; one step back gives the last of the line that was hit. With line tops at 1 and 17,
  // Y = 10 stops at the second line and steps back to the first.
  Caret = 0;
  while (Caret < Length() && PosY(Caret) < Y) ++Caret;
  if (PosY(Caret) >= Y) --Caret;
  while (Caret >= 0 && X < PosX(Caret) - 1) --Caret;
  Caret = std::max(Caret, 0);
  // Typing goes on in the format of the character before the caret.
  GetCharFormat(Caret - 1, CurrentFormat);
}

// ---- clipboard ----

void TIETextControl::CopyToClipboard() {
  if (SelStart >= SelEnd) return;
  // Closed on every way out; a block that cannot be made is memory that ran out, told as such.
  TClipboardOpen open(HandleAllocated() ? Handle() : nullptr);
  if (!open.Opened()) return;
  EmptyClipboard();
  // A block of Size bytes, locked.
  const auto block = [](std::size_t Size, HGLOBAL& Mem) {
    // The clipboard needs movable memory.
    Mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Size);
    void* p = Mem != nullptr ? GlobalLock(Mem) : nullptr;
    if (p == nullptr) {
      if (Mem != nullptr) GlobalFree(Mem);
      throw std::bad_alloc();
    }
    return p;
  };
  const std::size_t n = static_cast<std::size_t>(SelEnd - SelStart);
  AnsiString plain;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = FText[static_cast<std::size_t>(SelStart) + i];
    // Lines in CF_TEXT end in carriage return and line feed, while FText holds the line feed
    // alone.
    if (c == '\n') plain += '\r';
    plain += c;
  }
  {
    HGLOBAL m = nullptr;
    auto* p = static_cast<char*>(block(plain.size() + 1, m));
    std::memcpy(p, plain.c_str(), plain.size() + 1);
    GlobalUnlock(m);
    // Once the clipboard has accepted the block, the system owns it, so it is not freed here.
    SetClipboardData(CF_TEXT, m);
  }
  {
    HGLOBAL m = nullptr;
    // The block holds n characters, a zero byte and then n format records. Three characters take 3
    // * 281 + 1 = 844 bytes, and their records start at offset 4.
    auto* p = static_cast<Byte*>(block(n * (kRecord + 1) + 1, m));
    std::memcpy(p, FText.data() + SelStart, n);
    p[n] = 0;
    for (std::size_t i = 0; i < n; ++i)
      std::memcpy(p + n + 1 + i * kRecord, FormatOf(SelStart + static_cast<Integer>(i)).data(), kRecord);
    GlobalUnlock(m);
    SetClipboardData(TextMemoFormat(), m);
  }
  open.Close();
}

// Replaces the selection with what the clipboard brings: the control's own formatted text, else
// plain text. A paste that brings nothing leaves the text as it was, and the user hears when the
// desktop's text did not arrive.
void TIETextControl::PasteFromClipboard() {
  if (!OpenClipboard(HandleAllocated() ? Handle() : nullptr)) return;
  bool pasted = false;
  if (auto m = static_cast<HGLOBAL>(IsClipboardFormatAvailable(TextMemoFormat()) ? GetClipboardData(TextMemoFormat()) : nullptr)) {
    // Any program may put data in a registered format: the records are read only within the
    // block, and a block too short for its characters gives way to the plain text.
    const std::size_t size = GlobalSize(m);
    if (const auto* p = static_cast<const Byte*>(GlobalLock(m))) {
      // The number of characters before the first zero byte, or size when there is none, which the
      // next test turns down.
      const std::size_t n = static_cast<std::size_t>(std::find(p, p + size, Byte{0}) - p);
      if (n > 0 && n < size && n + 1 + n * kRecord <= size) {
        DeleteSelection();
        for (std::size_t i = 0; i < n; ++i) {
          // InsertChar gives the new character CurrentFormat, so each record is loaded there
          // first. The use count that comes along has no effect, since AssignFormat keeps its own.
          std::memcpy(CurrentFormat.data(), p + n + 1 + i * kRecord, kRecord);
          InsertChar(static_cast<char>(p[i]));
        }
        pasted = true;
      }
      GlobalUnlock(m);
    }
  }
  if (auto m = pasted ? nullptr : static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
    const std::size_t size = GlobalSize(m);
    if (const auto* p = static_cast<const char*>(GlobalLock(m))) {
      const std::size_t n = strnlen(p, size);
      if (n > 0) {
        DeleteSelection();
        // Carriage returns are dropped, since a line feed alone ends a line in FText.
        for (std::size_t i = 0; i < n; ++i)
          if (p[i] != '\r') InsertChar(p[i]);
        pasted = true;
      }
      GlobalUnlock(m);
    }
  }
  CloseClipboard();
  if (!pasted) ReportUnreadableClipboardText(HandleAllocated() ? Handle() : nullptr);
}

// ---- layout and drawing ----

void TIETextControl::ApplyFormat(TCanvas* C, Integer Index, bool Selected, double Scale) {
  TFont* f = C->Font();
  TBrush* b = C->Brush();
  // Keeping the canvas's colours keeps only colours: the brush style still decides whether a
  // character's background is painted, as it is in the coloured drawing.
  if (FFixedFormat) {
    // Assign replaces the colour as well, so the canvas's colour is saved first and put back.
    const TColor kept = f->GetColor();
    f->Assign(Font());
    if (KeepCanvasColours) f->SetColor(kept);
    else b->SetColor(FTextBrush->GetColor());
    b->SetStyle(FTextBrush->GetStyle());
  } else {
    const TIEMemoFormat& r = FormatOf(Index);
    f->SetName(IEMemoFormat::Face(r));
    f->SetHeight(IEMemoFormat::Height(r));
    f->SetStyle(IEMemoFormat::Style(r));
    if (!KeepCanvasColours) {
      f->SetColor(IEMemoFormat::Color(r));
      b->SetColor(IEMemoFormat::BackColor(r));
    }
    b->SetStyle(IEMemoFormat::BackStyle(r));
  }
  if (Scale != 1.0) f->SetHeight(static_cast<Integer>(Trunc(f->GetHeight() * Scale)));
  if (Selected) {
    // Selected characters appear in inverted colours: black, 0, becomes 0xFFFFFF. The mask keeps
    // the top byte, which holds no colour channel, at 0.
    f->SetColor(~f->GetColor() & 0xFFFFFF);
    b->SetColor(~b->GetColor() & 0xFFFFFF);
    // With a clear brush the inverted background would not be painted.
    b->SetStyle(bsSolid);
  }
}

void TIETextControl::MeasureChar(TCanvas* C, Integer Index) {
  const std::size_t i = static_cast<std::size_t>(Index);
  // A width other than 0 counts as measured, so a change of a character or its format must clear
  // the slot first.
  if (FWidths[i] != 0) return;
  ApplyFormat(C, Index, false, 1.0);
  const Byte ch = static_cast<Byte>(FText[i]);
  FWidths[i] = C->TextWidth(AnsiString(1, ch < 31 || ch == 127 ? ' ' : static_cast<char>(ch)));
  // With a fixed height the leading is 0, so it does not lift the baseline from the bottom of the
  // line.
  if (FixedCharHeight != 0) {
    FHeights[i] = FixedCharHeight;
    FLeadings[i] = 0;
  } else {
    TEXTMETRICA tm{};
    GetTextMetrics(C->Handle(), &tm);
    FHeights[i] = tm.tmHeight;
    FLeadings[i] = std::abs(tm.tmInternalLeading);
  }
}

// W and H are the box size before zooming, X0 and Y0 its corner on the canvas. Lines are measured
// and broken at scale 1 and scaled afterwards, so the same W wraps alike at each zoom. The stored
// positions are relative to the box corner. Caret must lie in 0 to Length().
void TIETextControl::LayoutAndDraw(TCanvas* C, Integer X0, Integer Y0, Integer W, Integer H) {
  if (W <= 1 || H <= 1) return;
  VisibleText.clear();
  ResizeLayout();
  struct Glyph {
    Integer X, Y;
    char Ch;
    Integer Index;
  };
  const bool zoomed = Zoom != 1.0;
  std::vector<Glyph> glyphs;

  C->Pen()->SetWidth(1);
  C->Font()->Assign(Font());
  C->Pen()->SetColor(Font()->GetColor());
  C->Pen()->SetStyle(FBorderPen->GetStyle());
  C->Pen()->SetColor(FBorderPen->GetColor());
  C->Pen()->SetMode(pmCopy);
  C->Brush()->SetColor(FBoxBrush->GetColor());
  C->Brush()->SetStyle(FBoxBrush->GetStyle());
  C->Rectangle(X0, Y0, X0 + IENear(W * Zoom), Y0 + IENear(H * Zoom));
  C->Pen()->SetStyle(psSolid);

  // Margins are percentages in the order left, top, right, bottom, and 2 more pixels come off. W =
  // 200 with 5 left and 5 right leaves 200 - 10 - 10 - 2 = 178, and x0 is 11.
  const Integer uw = static_cast<Integer>(Trunc(W - W * Margins[2] / 100 - W * Margins[0] / 100)) - 2;
  const Integer uh = static_cast<Integer>(Trunc(H - H * Margins[3] / 100 - H * Margins[1] / 100)) - 2;
  const Integer x0 = static_cast<Integer>(Trunc(W * Margins[0] / 100)) + 1;
  const Integer y0 = static_cast<Integer>(Trunc(H * Margins[1] / 100)) + 1;
  // Characters of different heights on one line stand on a common baseline. The old alignment is
  // put back at the end.
  const UINT oldAlign = SetTextAlign(C->Handle(), TA_BASELINE);

  auto drawChar = [&](Integer Index, Integer X, Integer Y, char Ch) {
    // Zoomed characters are only collected here, because the later drawing needs to know where the
    // next one starts.
    if (zoomed) {
      glyphs.push_back(Glyph{X, Y, Ch, Index});
      return;
    }
    ApplyFormat(C, Index, Index >= SelStart && Index < SelEnd, 1.0);
    const Byte b = static_cast<Byte>(Ch);
    C->TextOut(X, Y, AnsiString(1, b < 32 || b == 127 ? ' ' : Ch));
  };

  // No character places the caret in an empty text, so it goes to the top left with the height of
  // the control's font.
  if (Length() == 0) {
    CaretX = x0;
    CaretY = y0;
    CaretHeight = C->TextHeight("M");
  }
  // lastH and lastLead carry over between lines, so a line starts out at least as high as the
  // character measured last.
  Integer lineStart = 0, lineTop = 0, lastH = 0, lastLead = 0;
  bool stop = false;
  while (lineStart < Length() && !stop) {
    // Measuring pass.
    Integer b = lastH, lead = lastLead, x = 0, next = Length();
    // Turns false where a line is broken for lack of width; only such lines are justified.
    bool hardEnd = true;
    std::vector<Integer> mx;
    for (Integer j = lineStart;; ++j) {
      if (j >= Length()) break;
      MeasureChar(C, j);
      const Integer w = FWidths[j];
      lastH = FHeights[j];
      lastLead = FLeadings[j];
      b = std::max(b, lastH);
      lead = std::max(lead, lastLead);
      if (FText[static_cast<std::size_t>(j)] == '\n') {
        mx.push_back(x0 + x);
        next = j + 1;
        break;
      }
      // No room for this character: the line breaks after its last blank, or before this character
      // if it has none. If "ab cd" overflows at index 4, k is 2 and the next line starts at 3.
      if (x + w + 2 >= uw) {
        Integer k = j;
        while (k >= lineStart && FText[static_cast<std::size_t>(k)] != ' ') --k;
        next = k >= lineStart ? k + 1 : j;
        hardEnd = false;
        break;
      }
      mx.push_back(x0 + x);
      x += w;
    }
    if (next <= lineStart) break;  // a character wider than the box
    // Alignment from the last character before the break, one trailing blank, line feed or zero
    // passed over (a second blank counts as text).
    Integer last = next - 1;
    const char trail = FText[static_cast<std::size_t>(last)];
    if (last > lineStart && (trail == '\n' || trail == ' ' || trail == 0)) --last;
    const Byte align = FFixedFormat ? DefaultAlign : IEMemoFormat::Align(FormatOf(last));
    const Integer lx = last - lineStart < static_cast<Integer>(mx.size()) ? mx[static_cast<std::size_t>(last - lineStart)] : x0;
    const Integer lw = FWidths[static_cast<std::size_t>(last)];
    Integer offset = 0;
    double factor = 1.0;
    // lx already includes x0. With uw 178, lx 71 and lw 8, right alignment shifts by 178 - 71 - 8
    // - 1 = 98 and centring by 99 / 2 = 49. Justifying instead multiplies each character's
    // distance from the line start by 178 / 80 = 2.225.
    if (align == 1) offset = uw - lx - lw - 1;
    else if (align == 2) offset = (uw - lx - lw) / 2;
    else if (align == 3 && !hardEnd && FText[static_cast<std::size_t>(next - 1)] != '\n') factor = double(uw) / (lx + lw + 1);

    // Drawing pass.
    double sum = 0;
    Integer prevEnd = -1;
    for (Integer k = lineStart; k < next; ++k) {
      const std::size_t ki = static_cast<std::size_t>(k);
      const Integer cx = offset + static_cast<Integer>(Trunc(sum * factor));
      FPosX[ki] = x0 + cx;
      FPosY[ki] = y0 + lineTop;
      // py is the baseline: the line's height less its largest leading. Unlike FPosX and FPosY, px
      // and py include the box corner.
      const Integer px = X0 + x0 + cx, py = Y0 + y0 + lineTop + b - lead;
      if (py < Y0 + y0 + uh) {
        // Justifying opens gaps between characters. Blanks in the previous character's format, set
        // one pixel apart, carry its background and selection across; the next character is drawn
        // after them and lies on top.
        if (prevEnd >= 0 && factor != 1.0)
          for (Integer g = prevEnd; g < px; ++g) drawChar(k - 1, g, py, ' ');
        drawChar(k, px, py, FText[ki]);
      } else if (AutoHeight && GetVisible()) {
        // The control grows by this character's height and the layout ends. Resizing a live window
        // brings WM_SIZE, and WMSize then asks for a new paint in the taller box.
        SetHeight(GetHeight() + FHeights[ki]);
        stop = true;
        break;
      }
      if (CollectText) VisibleText += FText[ki];
      // Characters before the caret each leave the place behind themselves, and later ones
      // overwrite it. A caret at the end of the text thus lands after the last character, or at
      // the start of a new line after a line feed.
      if (k == Caret) {
        CaretX = x0 + cx;
        CaretY = y0 + lineTop;
        CaretHeight = b;
      } else if (k < Caret) {
        if (FText[ki] == '\n') {
          CaretX = x0;
          CaretY = y0 + lineTop + b;
        } else {
          CaretX = x0 + cx + FWidths[ki];
          CaretY = y0 + lineTop;
        }
        CaretHeight = b;
      }
      sum += FWidths[ki];
      prevEnd = px + FWidths[ki];
      // The end of the text is a position too: a click past the last character finds it.
      if (k + 1 == Length()) {
        const bool lf = FText[ki] == '\n';
        FPosX[ki + 1] = lf ? x0 : x0 + cx + FWidths[ki];
        FPosY[ki + 1] = lf ? y0 + lineTop + b + LineSpacing : y0 + lineTop;
      }
    }
    // Lines broken for width get a line feed of their own, so VisibleText shows the lines as laid
    // out.
    if (CollectText && FText[static_cast<std::size_t>(next - 1)] != '\n') VisibleText += '\n';
    lineTop += b + LineSpacing;
    lineStart = next;
  }

  if (zoomed) {
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
      const Glyph& q = glyphs[g];
      ApplyFormat(C, q.Index, q.Index >= SelStart && q.Index < SelEnd, Zoom);
      // Only the distance from the box corner is scaled: with X0 100 and Zoom 2, 111 becomes 100 +
      // 22 = 122.
      const Integer sx = X0 + static_cast<Integer>(Trunc((q.X - X0) * Zoom));
      const Integer sy = Y0 + static_cast<Integer>(Trunc((q.Y - Y0) * Zoom));
      // The widths of the scaled font need not match the scaled distances. Blanks fill the stretch
      // up to the next character on the line, and the character itself is drawn over them.
      if (g + 1 < glyphs.size() && glyphs[g + 1].Y == q.Y) {
        const Integer nx = X0 + static_cast<Integer>(Trunc((glyphs[g + 1].X - X0) * Zoom));
        for (Integer p = sx; p < nx; ++p) C->TextOut(p, sy, " ");
      }
      const Byte b = static_cast<Byte>(q.Ch);
      C->TextOut(sx, sy, AnsiString(1, b < 32 || b == 127 ? ' ' : q.Ch));
    }
    // Positions go over to zoomed pixels, since mouse points are compared with them; -1 still
    // means not laid out. The cached widths stay at scale 1 for the next layout.
    for (std::size_t i = 0; i < FPosX.size(); ++i) {
      if (FPosX[i] >= 0) FPosX[i] = static_cast<Integer>(Trunc(FPosX[i] * Zoom));
      if (FPosY[i] >= 0) FPosY[i] = static_cast<Integer>(Trunc(FPosY[i] * Zoom));
    }
    CaretX = static_cast<Integer>(Trunc(CaretX * Zoom));
    CaretY = static_cast<Integer>(Trunc(CaretY * Zoom));
    CaretHeight = static_cast<Integer>(Trunc(CaretHeight * Zoom));
  }
  SetTextAlign(C->Handle(), oldAlign);
  // A caret on the empty line after a final line feed has no character to trigger the growth in
  // the drawing pass, so the height is tested once more.
  if (AutoHeight && GetVisible() && uh < CaretY + CaretHeight) SetHeight(GetHeight() + CaretHeight);
  // Makes the caret's slot equal to CaretX and CaretY, which CaretEnd and CaretDown need when they
  // compare PosY with CaretY.
  FPosX[static_cast<std::size_t>(Caret)] = CaretX;
  FPosY[static_cast<std::size_t>(Caret)] = CaretY;
}

void TIETextControl::Paint() {
  if (!GetVisible()) return;
  // The system caret is removed before the window is drawn over, and DrawCaret makes a new one at
  // the new place.
  if (FCaretMade) {
    DestroyCaret();
    FCaretMade = false;
  }
  const Integer cw = ClientWidth(), ch = ClientHeight();
  if (FOffscreen->Width() != cw || FOffscreen->Height() != ch) FOffscreen->SetSize(cw, ch);
  TCanvas* c = FOffscreen->Canvas();
  // With a box brush that is not solid, the part of BackBuffer under the control is copied in
  // first, so that it shows through. A clear brush then paints nothing over it.
  if (FBoxBrush->GetStyle() != bsSolid && BackBuffer != nullptr)
    c->CopyRect(Rect(0, 0, cw, ch), BackBuffer->Canvas(), Rect(GetLeft(), GetTop(), GetLeft() + cw, GetTop() + ch));
  if (FBoxBrush->GetStyle() != bsClear) {
    c->SetBrush(FBoxBrush.get());
    c->FillRect(Rect(0, 0, cw, ch));
  }
  // LayoutAndDraw takes sizes before zooming: 300 client pixels at zoom 1.5 are 200.
  LayoutAndDraw(c, 0, 0, static_cast<Integer>(Trunc(cw / Zoom)), static_cast<Integer>(Trunc(ch / Zoom)));
  Canvas()->Draw(0, 0, FOffscreen.get());
  DrawCaret();
}

// The caret shows only while the control has the keyboard.
void TIETextControl::DrawCaret() {
  if (!HandleAllocated() || !Focused()) return;
  // Width 0 gives the system's default caret width. The height and place come from the layout, so
  // this must follow LayoutAndDraw.
  CreateCaret(Handle(), nullptr, 0, CaretHeight);
  FCaretMade = true;
  SetCaretPos(CaretX, CaretY);
  ShowCaret(Handle());
}

// ---- keys and mouse ----

void TIETextControl::KeyDown(Word& Key, TShiftState Shift) {
  const Integer old = Caret;
  const bool ctrl = Shift.Contains(ssCtrl);
  bool caretKey = true;
  // The keys that move by lines go by the layout of the last paint: after a change (Update) the
  // text is laid out anew first.
  if (HandleAllocated() && (Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN))
    UpdateWindow(Handle());
  switch (Key) {
    case VK_BACK:
      // Caret steps back before the deletion, since DeleteChar does not move it.
      if (SelStart < SelEnd) DeleteSelection();
      else if (Caret > 0) DeleteChar(--Caret);
      Update();
      caretKey = false;
      break;
    case VK_RETURN:
      InsertChar('\n');
      Update();
      caretKey = false;
      break;
    case VK_END:
      if (ctrl) Caret = Length();
      else CaretEnd();
      break;
    case VK_HOME:
      if (ctrl) Caret = 0;
      else CaretHome();
      break;
    case VK_LEFT:
      if (ctrl) PrevWordStart();
      else CaretLeft();
      break;
    case VK_UP: CaretUp(); break;
    case VK_RIGHT:
      if (ctrl) NextWordEnd();
      else CaretRight();
      break;
    case VK_DOWN: CaretDown(); break;
    case VK_INSERT:
      // KeyPress reads this: when it is off, a typed character replaces the one at the caret.
      InsertMode = !InsertMode;
      caretKey = false;
      break;
    case VK_DELETE:
      if (SelStart < SelEnd) DeleteSelection();
      else DeleteChar(Caret);
      Update();
      caretKey = false;
      break;
    case VK_F1:
      if (Shift.Contains(ssShift)) {
        DecSelectionFontSize();
        Update();
      }
      caretKey = false;
      break;
    // VK_F1 + 1 is F2; with Shift it enlarges the text where F1 shrinks it.
    case VK_F1 + 1:
      if (Shift.Contains(ssShift)) {
        IncSelectionFontSize();
        Update();
      }
      caretKey = false;
      break;
    default: caretKey = false; break;
  }
  // A key that could not move the caret leaves selection and format alone. UpdateSelection needs
  // both the old and the new place, so it runs after the move.
  if (caretKey && Caret != old) {
    GetCharFormat(Caret - 1, CurrentFormat);
    UpdateSelection(old, Shift);
    Update();
  }
  const TIEVectUnitValues& u = IEVectUnitValues();
  const TShortCut sc = ShortCut(Key, Shift);
  // The test against 0 keeps an unassigned entry in the table from matching.
  auto is = [&](TIEMemoShortCut S) { return sc == u.MemoShortCuts[S] && sc != 0; };
  if (is(iesLeft) || is(iesCenter) || is(iesRight) || is(iesJustify)) {
    // These are the codes LayoutAndDraw reads, where 1 is right and 2 is centred.
    SetParagraphAlign(is(iesLeft) ? 0 : is(iesCenter) ? 2 : is(iesRight) ? 1 : 3);
    Update();
  } else if (is(iesCopy)) {
    CopyToClipboard();
  } else if (is(iesCut)) {
    // The copy reads the selection, so it must come before the deletion.
    CopyToClipboard();
    DeleteSelection();
    Update();
  } else if (is(iesPaste)) {
    PasteFromClipboard();
    Update();
  } else if (is(iesFont) && !FFixedFormat) {
    // In fixed format the characters take the control's own font, so the dialog is left out there.
    // It opens with CurrentFormat filled in.
    TFontDialog dlg(nullptr);
    dlg.Font()->SetName(IEMemoFormat::Face(CurrentFormat));
    dlg.Font()->SetHeight(IEMemoFormat::Height(CurrentFormat));
    dlg.Font()->SetStyle(IEMemoFormat::Style(CurrentFormat));
    dlg.Font()->SetColor(IEMemoFormat::Color(CurrentFormat));
    if (dlg.Execute()) SetSelectionFont(dlg.Font());
    Update();
  } else if (is(iesBold) || is(iesItalic) || is(iesUnderline)) {
    ToggleSelectionStyle(is(iesBold) ? 0 : is(iesItalic) ? 1 : 2);
    Update();
  } else if (is(iesBackColor) && !FFixedFormat) {
    TColorDialog dlg(nullptr);
    dlg.SetColor(IEMemoFormat::BackColor(CurrentFormat));
    if (dlg.Execute()) SetSelectionBackColor(dlg.GetColor());
    Update();
  }
  TCustomControl::KeyDown(Key, Shift);
}

void TIETextControl::KeyUp(Word& Key, TShiftState Shift) { TCustomControl::KeyUp(Key, Shift); }

void TIETextControl::KeyPress(char& Key) {
  const Byte b = static_cast<Byte>(Key);
  // Backspace and Return also arrive here, as 8 and 13. KeyDown has dealt with them already, so
  // control characters are passed over.
  if (b >= 32 && b != 127) {
    DeleteSelection();
    if (!InsertMode) DeleteChar(Caret);
    InsertChar(Key);
  }
  // InsertChar and DeleteChar have cleared the layout from the change on, so a repaint is enough
  // and earlier widths are kept.
  Invalidate();
  TCustomControl::KeyPress(Key);
}

void TIETextControl::CMWantSpecialKey(TMessage& M) {
  if (!IEEditorWantsKey(M.WParam)) return;
  // Claims the key for the control, so that the form does not use it for moving between controls.
  M.Result = 1;
  Word key = static_cast<Word>(M.WParam);
  KeyUp(key, KeyDataToShiftState(M.LParam));
}

void TIETextControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!Focused() && CanFocus()) SetFocus();
  if (Shift.Contains(ssShift)) {
    // The anchor is the previous click. Both points are looked up before Update, which wipes the
    // positions they are found by.
    CaretAtPoint(FAnchorX, FAnchorY);
    const Integer from = Caret;
    CaretAtPoint(X, Y);
    if (from != Caret) {
      UpdateSelection(from, Shift);
      Update();
    }
    FAnchorX = X;
    FAnchorY = Y;
  } else {
    FAnchorX = X;
    FAnchorY = Y;
    ClearSelection();
    CaretAtPoint(X, Y);
  }
  Update();
  if (OnCursorMoved) OnCursorMoved(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TIETextControl::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (GetCaptureControl() != this) return;
  // The selection is rebuilt from the anchor at each move, so it follows the pointer in both
  // directions. ssShift is passed below because UpdateSelection would otherwise clear it.
  ClearSelection();
  CaretAtPoint(FAnchorX, FAnchorY);
  const Integer from = Caret;
  CaretAtPoint(X, Y);
  if (from != Caret) {
    UpdateSelection(from, TShiftState{ssShift});
    Update();
  }
  if (OnCursorMoved) OnCursorMoved(this);
}

void TIETextControl::WMLButtonDblClk(TMessage& M) {
  Inherited(TIETextControl::StaticClass(), M);
  if (Length() == 0) return;
  ClearSelection();
  // In "ab cd" with the caret at 1, this goes back to 0 and on to the blank at 2. The loop steps
  // off the blank to 1, and the added 1 makes the selection 0 to 2.
  PrevWordStart();
  const Integer anchor = Caret;
  NextWordEnd();
  while (Caret > 0 && IsBlank(FText[static_cast<std::size_t>(Caret)])) --Caret;
  Caret = std::min(Caret + 1, Length());
  GetCharFormat(Caret - 1, CurrentFormat);
  SelStart = std::min(anchor, Caret);
  SelEnd = std::max(anchor, Caret);
  Update();
}

void TIETextControl::WMSize(TMessage& M) {
  Inherited(TIETextControl::StaticClass(), M);
  Update();
}

// Paint covers the whole client area from the offscreen bitmap, so erasing beforehand would only
// flicker.
void TIETextControl::WMEraseBkgnd(TMessage& M) { M.Result = 0; }

void TIETextControl::WMKillFocus(TMessage& M) {
  Inherited(TIETextControl::StaticClass(), M);
  // Windows keeps one caret for all windows of a thread, so it must go when the keyboard does.
  if (FCaretMade) {
    HideCaret(Handle());
    DestroyCaret();
    FCaretMade = false;
  }
}

void TIETextControl::RunShortCut(Integer Index) {
  // Keeps the key code in the low byte and sends it with Ctrl, so KeyDown finds the command when
  // its shortcut is Ctrl plus that key.
  Word key = IEVectUnitValues().MemoShortCuts[Index] & 0xFF;
  KeyDown(key, TShiftState{ssCtrl});
}

void TIETextControl::WMCut(TMessage&) { RunShortCut(iesCut); }
void TIETextControl::WMCopy(TMessage&) { RunShortCut(iesCopy); }
void TIETextControl::WMPaste(TMessage&) { RunShortCut(iesPaste); }

// ---- memos of the vector view ----

void IEVSetupMemoControl(TIETextControl& C, const TIEVObjRecord& R, double Zoom, bool DrawingAlpha) {
  // SetData builds its default format from the font and text brush set here, so this setup has to
  // run before it.
  C.Zoom = Zoom;
  C.Margins = R.MemoMargins;
  TFont* f = C.Font();
  if (R.Font) {
    f->SetName(R.Font->lfFaceName);
    f->SetStyle(IELogFontStyles(&*R.Font));
    f->SetHeight(R.Font->lfHeight);
  }
  f->SetColor(R.PenColor);
  C.TextBrush()->SetColor(R.BrushColor);
  C.TextBrush()->SetStyle(R.MemoBackStyle);
  C.DefaultAlign = R.TextAlign;
  C.BoxBrush()->SetColor(R.BrushColor);
  C.BoxBrush()->SetStyle(R.BrushStyle);
  C.KeepCanvasColours = DrawingAlpha;
  C.SetFixedFormat(R.MemoFixedFormat);
  C.AutoHeight = R.TextAutoSize;
  C.LineSpacing = R.MemoLineSpacing;
  // The alpha pass marks the frame with the other colours' grey: in its own colour the frame
  // would come out at whatever opacity that colour's grey level happens to be (none for black).
  C.BorderPen()->SetColor(DrawingAlpha ? R.PenColor : R.MemoBorderColor);
  C.BorderPen()->SetStyle(R.MemoBorderStyle);
  C.FixedCharHeight = R.MemoFixedCharHeight;
}

void IEVDrawMemo(TIEVObjRecord& R, TCanvas& Canvas, Integer X, Integer Y, double Zoom, bool DrawingAlpha) {
  TIETextControl c(nullptr);
  IEVSetupMemoControl(c, R, Zoom, DrawingAlpha);
  // The record's data is moved into the control and back after drawing, which saves copying it.
  // Text that came without formats goes back with the record SetData made.
  c.SetData(std::move(R.Text), std::move(R.MemoCharFormats), std::move(R.MemoFormats));
  // Both corners belong to the box: X1 = 10 and X2 = 109 give a width of 100.
  c.LayoutAndDraw(&Canvas, X, Y, R.X2 - R.X1 + 1, R.Y2 - R.Y1 + 1);
  c.TakeData(R.Text, R.MemoCharFormats, R.MemoFormats);
}

// ---- start-up ----

namespace {
void InitTextControlUnit() {
  // Programs that register the same name get the same number, so formatted text can pass between
  // them.
  TextMemoFormat() = RegisterClipboardFormat("IEIMAGE TEXTMEMO");
  RegisterClass(TIETextControl::StaticClass());
}
void DoneTextControlUnit() { UnRegisterClass(TIETextControl::StaticClass()); }
}  // namespace

const TUnitStep TextControlUnit{"image/view/textcontrol", &InitTextControlUnit, &DoneTextControlUnit};
