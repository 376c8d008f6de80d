#pragma once
// TuiCustomTextEdit: the single-line text editor and the base of the masked, drop-down and combo
// editors. It keeps the edit value, the text shown and the inner edit's own text in step, cuts
// pasted and typed text to MaxLength, completes typed text from the lookup texts, moves through
// them with the navigation keys, and answers the window text messages with the text shown. When the
// inner edit is not shown (a fixed list, no text entry, or an unfocused text not aligned left) the
// view info paints the text.
#include <memory>

#include "controls/editors/control/CustomEdit.h"
#include "controls/editors/text/InnerTextEdit.h"
#include "controls/editors/text/TextEditLookupData.h"
#include "controls/editors/text/TextEditProperties.h"

class TuiCustomTextEditViewInfo;

class TuiCustomTextEdit : public TuiCustomEdit,
                          public IuiTextEditValueHost,
                          public IuiTextEditLookupHost,
                          public IuiInnerTextEditHost,
                          public IuiFormatControllerListener {
  DECLARE_METACLASS(TuiCustomTextEdit, TuiCustomEdit)
  DECLARE_MESSAGE_TABLE
 public:
  // The accessors every published editor of text publishes under the same names.
  AnsiString GetPublishedText() { return GetText(); }
  void SetPublishedText(const AnsiString& Value) { SetText(Value); }
  bool GetPublishedAutoSize() const { return GetAutoSize(); }
  void SetPublishedAutoSize(bool Value) { SetAutoSize(Value); }
  TuiEditStyle* GetStyle() const { return static_cast<TuiEditStyle*>(Style()); }
  void SetStyle(TuiEditStyle* Value) { Style()->Assign(Value); }
  TuiEditStyle* GetStyleDisabled() const { return static_cast<TuiEditStyle*>(StyleDisabled()); }
  void SetStyleDisabled(TuiEditStyle* Value) { StyleDisabled()->Assign(Value); }
  TuiEditStyle* GetStyleFocused() const { return static_cast<TuiEditStyle*>(StyleFocused()); }
  void SetStyleFocused(TuiEditStyle* Value) { StyleFocused()->Assign(Value); }
  TuiEditStyle* GetStyleHot() const { return static_cast<TuiEditStyle*>(StyleHot()); }
  void SetStyleHot(TuiEditStyle* Value) { StyleHot()->Assign(Value); }
  explicit TuiCustomTextEdit(TComponent* AOwner) : TuiCustomTextEdit(AOwner, false) {}
  TuiCustomTextEdit(TComponent* AOwner, bool AIsInplace);
  ~TuiCustomTextEdit() override;

  // The classes of the text editor; descendants replace the ones they change.
  static TuiCustomEditClasses TextEditClasses();

  // The control's text: the text shown (it goes through the window text messages even before
  // the window exists).
  AnsiString GetText();
  void SetText(const AnsiString& Value);
  Integer SelStart();
  void SetSelStart(Integer Value);
  Integer SelLength();
  void SetSelLength(Integer Value);
  // The index of the character under the caret.
  Integer CaretCharIndex();
  Integer ItemIndex() { return ReadItemIndex(); }
  void SetItemIndex(Integer Value) { WriteItemIndex(Value); }
  TObject* ItemObject() { return GetItemObject(); }
  bool GetBeepOnEnter() const { return FBeepOnEnter; }
  void SetBeepOnEnter(bool Value) { FBeepOnEnter = Value; }
  TImeMode GetImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value) { FImeMode = Value; }
  AnsiString GetImeName() const { return FImeName; }
  void SetImeName(const AnsiString& Value) { FImeName = Value; }
  TuiCustomTextEditProperties* TextProperties() {
    return static_cast<TuiCustomTextEditProperties*>(EffectiveProperties());
  }
  TuiCustomTextEditProperties* OwnTextProperties() const {
    return static_cast<TuiCustomTextEditProperties*>(Properties());
  }
  TuiCustomTextEditLookupData* LookupData() const { return FLookupData.get(); }
  IuiInnerTextEdit* InnerTextEdit() const { return FInnerText; }
  bool LookupNavigating() const { return FLookupNavigating; }
  bool DisplaySynchronizing() const { return FDisplaySynchronizing; }

  // Replaces the selection as the user or the program would (length, case and list rules apply).
  virtual void ReplaceSelection(const AnsiString& AText);

  // IuiTextEditValueHost
  void DisplayToEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override {
    AEditValue = ADisplayValue;
  }
  bool IsValueEditFocused() override { return TuiCustomEdit::IsValueEditFocused(); }
  bool IsInplace() override { return IsInPlaceEditor(); }
  // IuiTextEditLookupHost
  TuiCustomTextEditProperties* LookupProperties() override { return TextProperties(); }
  AnsiString LookupHostText() override { return GetText(); }
  bool InsideStartEditing() override { return EditingStarting(); }
  bool StartEditing() override { return TuiCustomEdit::StartEditing(); }
  bool SearchWroteText() override { return FSearchWroteText; }
  void SetSearchWroteText(bool Value) override { FSearchWroteText = Value; }
  TuiCustomEditStyle* LookupActiveStyle() override { return ActiveStyle(); }
  // IuiInnerTextEditHost
  bool FindSelection() override { return FFindSelection; }
  void SetFindSelection(bool Value) override;
  bool SkipEnterEscape() override { return FSkipEnterEscape; }
  void SetSkipEnterEscape(bool Value) override { FSkipEnterEscape = Value; }
  bool BeepOnEnter() override { return FBeepOnEnter; }
  void ClearSelectedText() override;
  void AfterUndo() override {}
  TWinControl* LookupListControl() override { return FLookupData ? FLookupData->ListControl() : nullptr; }
  // IuiFormatControllerListener: the locale changed.
  void FormatChanged() override;

  // Overrides of the editor base.
  void PlaceInnerEdit() override;
  bool IsEditingKeyDown(Word Key, TShiftState Shift) override;
  bool IsEditingKeyPress(char Key) override;
  void InnerEditChanged() override;
  void ProcessKeyDown(Word& Key, TShiftState Shift) override;
  void ProcessKeyPress(char& Key) override;
  void GetSizeRequest(TSize& ASize, Integer& AHeightLimit, Integer& ALineCount) override;
  void ReadInnerEditText(AnsiString& S) override;
  void SetupEditParts() override;
  bool CanStartEditing() override { return TextProperties()->GetEditingStyle() != tekNoEdit; }
  void GetModifiedValue(Variant& V) override { V = Variant(GetText()); }
  void StoreDisplayValue(const Variant& V) override;
  void ApplyDisplayValue(const Variant& V) override;
  void ActivePropertiesChanged(TObject* Sender) override;
  bool AcceptDisplayText(const AnsiString& AText) override;
  void PushValueToInnerEdit(const Variant& V) override;
  void RebuildDisplayValue() override;
  void RebuildEditValue() override;
  void RefreshDrawnValue() override;
  bool HandlesNavigationKeys() override { return true; }
  void InnerEditWindowProc(TMessage& Message) override;
  void UnhookInnerEditWindowProc() override;
  void StartInplaceEditing(TuiCustomEditData*& AEditData) override;
  void CopyValueToClipboard() override;
  void CutValueToClipboard() override;
  void PasteValueFromClipboard() override;
  bool InnerEditShown() override;
  void SelectWholeValue() override;
  // The baseline of the text as the view info places it.
  Integer SpareQueryA() override;
  bool SpareQueryB() override { return true; }
  // The view data asks whether the inner edit is shown, not merely visible.
  bool InnerControlVisible() override { return InnerEditShown(); }
  // Container overrides.
  void SyncInnerControlLook() override;
  void VisiblePartOf(const TRect& R, TControl* AControl, TuiVisibleArea& AInfo) override;
  bool RecalcContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AIsMouseEvent) override;

 protected:
  TuiCustomTextEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses);
  // The clipboard's text as the editor takes it, read once and cut before it is worked on: its
  // first line (the inner edit holds one) and no more than MaxLength. False when the clipboard
  // brings no text; the user hears when the desktop's text did not arrive.
  bool TakePastedText(AnsiString& AText);

  // New virtual operations, in their slot order (FormatChanged above is the first).
  virtual void UpdateInnerEditColors();
  virtual bool CanReplaceSelection(const AnsiString& AText, AnsiString& ANewText, Integer& ANewSelStart);
  virtual void UpdateRangeCheck();
  virtual void ApplyRangeCheck() {}
  virtual void DoNewLookupDisplayText(const AnsiString& AText);
  virtual Integer GetInnerEditTextHeight();
  virtual Integer ReadItemIndex();
  virtual TObject* GetItemObject();
  virtual bool CanNavigateLookup(bool AByWheel) { return false; }
  virtual void LookupItemSelected();
  virtual void GetDisplayedText(AnsiString& AText) { ReadInnerEditText(AText); }
  virtual bool SetDisplayedText(const AnsiString& AText) { return AcceptDisplayText(AText); }
  virtual void IndexToLookupKey(Integer AIndex, Variant& AKey) { AKey = Variant(AIndex); }
  virtual void LookupKeyToEditValue(const Variant& AKey, Variant& AEditValue);
  virtual Integer LookupKeyToIndex(const Variant& AKey);
  virtual bool OwnsValue();
  virtual void ResetFindSelection();
  virtual void InnerEditSelChange() {}
  virtual void SetTextIfEditing(const AnsiString& AText);
  virtual void WriteItemIndex(Integer Value);
  // ReplaceSelection (public above) and AfterUndo (the inner edit's host) take the next slots.
  virtual void CheckLookupText();
  // ClearSelectedText is the inner edit's host operation above.
  virtual void RestoreThroughBinding() { DataBinding()->ResetValue(); }

  void Loaded() override;
  // The inner edit is the editor's own part: a form stream never holds it.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void KeyPress(char& Key) override;
  void DoExit() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

  // The text as the inner edit holds it.
  AnsiString InnerText();
  // Moves through the lookup texts as a navigation key or the wheel asks.
  void StepLookup(TuiLookupStep ADirection);

 private:
  void SetupTextEditParts();
  bool TakesNavigationKey(Word Key, TShiftState Shift);
  bool SearchStep(AnsiString& S);
  // The inner edit's own selection, within its text.
  void InnerSelection(std::size_t& AStart, std::size_t& ALength);
  void SetPaintedSelection(TuiCustomTextEditViewInfo* AViewInfo);
  void LayOutThousandSeparators();
  AnsiString CurrentText();
  void KeepTextForLateRequests();
  void WMGetText(TMessage& M);
  void WMGetTextLength(TMessage& M);
  void WMSetText(TMessage& M);
  void WMClear(TMessage& M);

  IuiInnerTextEdit* FInnerText = nullptr;
  bool FBeepOnEnter = true;
  bool FFindSelection = false;
  bool FSetTextLock = false;
  bool FDisplaySynchronizing = false;
  bool FLookupNavigating = false;
  bool FTextKept = false;
  AnsiString FKeptText;
  bool FPlacing = false;
  bool FSkipEnterEscape = false;
  std::unique_ptr<TuiCustomTextEditLookupData> FLookupData;
  bool FSearchWroteText = false;
  TImeMode FImeMode = imDontCare;
  AnsiString FImeName;
};

// The published text editor.
class TuiTextEdit : public TuiCustomTextEdit {
  DECLARE_METACLASS(TuiTextEdit, TuiCustomTextEdit)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TuiTextEdit(TComponent* AOwner) : TuiCustomTextEdit(AOwner, false, PublishedClasses()) {}
  static TuiCustomEditClasses PublishedClasses();

  TuiTextEditProperties* GetProperties() const { return static_cast<TuiTextEditProperties*>(Properties()); }
  void SetProperties(TuiTextEditProperties* Value) { TuiCustomEdit::SetProperties(Value); }

 protected:
  TuiTextEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses)
      : TuiCustomTextEdit(AOwner, AIsInplace, AClasses) {}
};
