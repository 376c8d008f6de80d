#pragma once
// A small multi-line text editor with a format per character (face, height, style, colours,
// paragraph alignment), word wrap, margins, a caret, a selection, the clipboard in plain text and
// in its own format, and a zoom. The vector view edits memo objects with one and lays memos out on
// the image with temporary ones; the control holds a memo's text and formats only while in use.
#include <memory>
#include <optional>
#include <vector>

#include "image/view/IEVObjectRecord.h"
#include "platform/forms/Controls.h"
#include "platform/rtl/Startup.h"

class TBitmap;
class TCanvas;

// Fields of the 280-byte character format record, as it is kept in memory, in the objects block
// and on the clipboard.
namespace IEMemoFormat {
Integer UseCount(const TIEMemoFormat& F);
void SetUseCount(TIEMemoFormat& F, Integer Value);
AnsiString Face(const TIEMemoFormat& F);
void SetFace(TIEMemoFormat& F, const AnsiString& Value);
Integer Height(const TIEMemoFormat& F);
void SetHeight(TIEMemoFormat& F, Integer Value);
TFontStyles Style(const TIEMemoFormat& F);
void SetStyle(TIEMemoFormat& F, TFontStyles Value);
TColor Color(const TIEMemoFormat& F);
void SetColor(TIEMemoFormat& F, TColor Value);
TColor BackColor(const TIEMemoFormat& F);
void SetBackColor(TIEMemoFormat& F, TColor Value);
TBrushStyle BackStyle(const TIEMemoFormat& F);
void SetBackStyle(TIEMemoFormat& F, TBrushStyle Value);
Byte Align(const TIEMemoFormat& F);
void SetAlign(TIEMemoFormat& F, Byte Value);
// Equal when bytes 4 to 279 are equal (the use count is not compared).
bool Same(const TIEMemoFormat& A, const TIEMemoFormat& B);
}  // namespace IEMemoFormat

class TIETextControl : public TCustomControl {
  DECLARE_METACLASS(TIETextControl, TCustomControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TIETextControl(TComponent* AOwner);
  ~TIETextControl() override;

  // ---- the memo's data, lent while the control is in use
  void SetData(std::optional<AnsiString> Text, std::optional<std::vector<Integer>> CharFormats,
               std::optional<std::vector<TIEMemoFormat>> Formats);
  // Gives the data back; a text that was nil and stayed empty comes back nil.
  void TakeData(std::optional<AnsiString>& Text, std::optional<std::vector<Integer>>& CharFormats,
                std::optional<std::vector<TIEMemoFormat>>& Formats);
  // Copies of the data by TakeData's rules; the control keeps editing.
  void CopyData(std::optional<AnsiString>& Text, std::optional<std::vector<Integer>>& CharFormats,
                std::optional<std::vector<TIEMemoFormat>>& Formats) const;
  // After SetData: caret and selection at 0, formats built when missing, layout cleared.
  void BeginEdit();
  const AnsiString& Text() const { return FText; }
  Integer Length() const { return static_cast<Integer>(FText.size()); }
  const std::vector<Integer>& CharFormats() const { return FCharFormats; }
  const std::vector<TIEMemoFormat>& Formats() const { return FFormats; }

  void LayoutAndDraw(TCanvas* Canvas, Integer X0, Integer Y0, Integer W, Integer H);
  void PurgeFormats();
  void SetFixedFormat(bool Value);
  bool GetFixedFormat() const { return FFixedFormat; }
  void Update() override;

  // ---- editing
  void InsertChar(char Ch);
  Integer DeleteChar(Integer Index);
  void DeleteSelection();
  void ClearSelection();
  void UpdateSelection(Integer OldCaret, TShiftState Shift);
  void CopyToClipboard();
  void PasteFromClipboard();
  void SetParagraphAlign(Byte Align);
  void SetSelectionFont(TFont* Font);
  void SetSelectionBackColor(TColor Color);
  void ToggleSelectionStyle(Integer Style);
  void IncSelectionFontSize();
  void DecSelectionFontSize();
  void CaretLeft();
  void CaretRight();
  void CaretHome();
  void CaretEnd();
  void CaretUp();
  void CaretDown();
  void PrevWordStart();
  void NextWordEnd();
  void CaretAtPoint(Integer X, Integer Y);
  Integer FindFormat(const TIEMemoFormat& R) const;
  void AssignFormat(Integer Index, const TIEMemoFormat& R);
  void GetCharFormat(Integer Index, TIEMemoFormat& R) const;
  // The format a character is drawn with; an index outside the list gives the default format.
  const TIEMemoFormat& FormatOf(Integer Index) const;
  // The format built from the control's Font, TextBrush and DefaultAlign.
  TIEMemoFormat DefaultFormat() const;

  // ---- state
  Integer Caret = 0;
  Integer SelStart = 0, SelEnd = 0;
  Integer CaretX = 0, CaretY = 0, CaretHeight = 0;
  bool InsertMode = true;
  Byte DefaultAlign = 0;
  double Zoom = 1.0;
  bool KeepCanvasColours = false;
  bool AutoHeight = false;
  Integer LineSpacing = 0;
  Integer FixedCharHeight = 0;
  bool CollectText = false;
  AnsiString VisibleText;
  TNotifyEvent OnCursorMoved;
  TBitmap* BackBuffer = nullptr;
  std::array<double, 4> Margins{};  // left, top, right, bottom in percent
  TIEMemoFormat CurrentFormat{};
  TBrush* TextBrush() const { return FTextBrush.get(); }
  TPen* BorderPen() const { return FBorderPen.get(); }
  TBrush* BoxBrush() const { return FBoxBrush.get(); }
  Integer PosX(Integer I) const { return FPosX[static_cast<std::size_t>(I)]; }
  Integer PosY(Integer I) const { return FPosY[static_cast<std::size_t>(I)]; }

 protected:
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void CreateParams(TCreateParams& Params) override;

 private:
  void CMWantSpecialKey(TMessage& M);
  void WMSize(TMessage& M);
  void WMEraseBkgnd(TMessage& M);
  void WMKillFocus(TMessage& M);
  void WMLButtonDblClk(TMessage& M);
  void WMCut(TMessage& M);
  void WMCopy(TMessage& M);
  void WMPaste(TMessage& M);
  // Runs the memo shortcut of that index as a Ctrl key press.
  void RunShortCut(Integer Index);
  void ClearLayoutFrom(Integer Index);
  void ResizeLayout();
  // Applies a character's format (or the fixed one) to the canvas.
  void ApplyFormat(TCanvas* C, Integer Index, bool Selected, double Scale);
  void MeasureChar(TCanvas* C, Integer Index);
  // Runs Change over the selected characters' formats, then over CurrentFormat.
  template <class F>
  void ChangeSelection(F Change);
  void DrawCaret();
  AnsiString FText;
  bool FTextWasNil = true;
  std::vector<Integer> FCharFormats;
  std::vector<TIEMemoFormat> FFormats;
  std::vector<Integer> FWidths, FHeights, FLeadings;
  std::vector<Integer> FPosX, FPosY;
  std::unique_ptr<TBitmap> FOffscreen;
  std::unique_ptr<TBrush> FTextBrush, FBoxBrush;
  std::unique_ptr<TPen> FBorderPen;
  TIEMemoFormat FDefault{};
  bool FFixedFormat = false;
  Integer FAnchorX = 0, FAnchorY = 0;
  bool FCaretMade = false;
};

// A memo object's settings handed to a text control: margins, font, brushes, border, alignment,
// line spacing, zoom (DrawingAlpha: the canvas's colours are kept, for the alpha pass).
void IEVSetupMemoControl(TIETextControl& C, const TIEVObjRecord& R, double Zoom, bool DrawingAlpha);
// A memo laid out and drawn at (X, Y) with the object's unzoomed size through a temporary control
// without a window; the text and formats go back into the record.
void IEVDrawMemo(TIEVObjRecord& R, TCanvas& Canvas, Integer X, Integer Y, double Zoom, bool DrawingAlpha);

// The clipboard format "IEIMAGE TEXTMEMO" the control copies and pastes formatted text in.
UINT IETextMemoClipboardFormat();
// Registers the format and the control's class; before the vector view's unit.
extern const TUnitStep TextControlUnit;
