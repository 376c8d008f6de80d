#pragma once
// The lookup texts of a text editor as a list to search and move through: the current item (the
// key), the item highlighted in a shown list, finding an item by a typed prefix, and the list box a
// drop-down editor shows.
#include <cstdint>
#include <memory>

#include "controls/editors/text/EditListBox.h"
#include "controls/editors/text/TextEditProperties.h"

// What the lookup data asks of the text editor that owns it (the editor control implements it).
class IuiTextEditLookupHost {
 public:
  virtual ~IuiTextEditLookupHost() = default;
  // The effective Properties (the repository item's when one is used).
  virtual TuiCustomTextEditProperties* LookupProperties() = 0;
  virtual AnsiString LookupHostText() = 0;
  // True while the editor runs StartEditing.
  virtual bool InsideStartEditing() = 0;
  // Asks to start editing; whether the editor allows it.
  virtual bool StartEditing() = 0;
  virtual bool SearchWroteText() = 0;
  virtual void SetSearchWroteText(bool Value) = 0;
  // The style of the editor's current state (colour and font of the list).
  virtual TuiCustomEditStyle* LookupActiveStyle() = 0;
};

// The directions of StepCurrentKey.
enum TuiLookupStep { lsFirst, lsLast, lsNext, lsPrevious, lsPageUp, lsPageDown };

// What a drop-down editor uses of its lookup data.
class IuiTextEditLookupData {
 public:
  virtual ~IuiTextEditLookupData() = default;
  virtual bool AdjustListSize(TSize& ASize, Integer AMaxHeight, Integer AMaxWidth) = 0;
  virtual void SelectCurrentInList() = 0;
  virtual void PrepareForDestruction() = 0;
  virtual void BeforePopup() = 0;
  virtual void AfterPopupShown(const AnsiString& AText) = 0;
  virtual bool ItemExists(const AnsiString& AText) = 0;
  virtual TWinControl* ListControl() = 0;
  virtual void ReadCurrentKey(Variant& AKey) = 0;
  virtual void KeyDisplayText(const Variant& AKey, AnsiString& AText) = 0;
  virtual TNotifyEvent GetOnKeyIndexChanged() = 0;
  virtual TNotifyEvent GetOnItemChosen() = 0;
  // The list's size within the limits (0: none).
  virtual void GetPreferredSize(Integer AMaxHeight, Integer AMaxWidth, TSize& ASize) = 0;
  virtual void StepCurrentKey(TuiLookupStep ADirection, bool ACycle) = 0;
  virtual void InitList(TWinControl* AParent) = 0;
  virtual bool HasNoItems() = 0;
  virtual bool IsMouseOverList(const TPoint& P) = 0;
  virtual bool Locate(AnsiString& AText, AnsiString& ATail, bool ANext) = 0;
  virtual void SetListBounds(const TRect& R) = 0;
  virtual void UpdateListCount() = 0;
  virtual void SelectListItem() = 0;
  virtual void SetCurrentKey(const Variant& AKey) = 0;
  virtual void SetOnKeyIndexChanged(const TNotifyEvent& AEvent) = 0;
  virtual void SetOnItemChosen(const TNotifyEvent& AEvent) = 0;
  virtual void TextChanged() = 0;
};

class TuiCustomTextEditLookupData : public TuiInterfacedPersistent, public IuiTextEditLookupData {
  DECLARE_METACLASS(TuiCustomTextEditLookupData, TuiInterfacedPersistent)
 public:
  // The owner is the editor, which serves as the lookup host.
  explicit TuiCustomTextEditLookupData(TPersistent* AOwner);
  ~TuiCustomTextEditLookupData() override;

  // Virtual operations, in their slot order.
  virtual void GetItemText(Integer AIndex, AnsiString& AText);
  virtual Integer LookupItemCount();
  // The list box class a drop-down editor shows; null: the text editor shows no list.
  virtual TuiEditListBoxFactory ListClass() { return nullptr; }
  virtual void ListItemIndexChanged(TObject* Sender);
  virtual bool LocateText(AnsiString& AText, AnsiString& ATail, bool ANext, bool AExact);
  virtual void RefreshListCount();
  bool AdjustListSize(TSize& ASize, Integer AMaxHeight, Integer AMaxWidth) override { return true; }
  void BeforePopup() override {}
  void AfterPopupShown(const AnsiString& AText) override {}
  bool ItemExists(const AnsiString& AText) override { return IndexOfText(AText) != -1; }
  void GetPreferredSize(Integer AMaxHeight, Integer AMaxWidth, TSize& ASize) override { ASize = TSize{0, 0}; }
  void InitList(TWinControl* AParent) override;
  void SetListBounds(const TRect& R) override;
  void UpdateListCount() override { RefreshListCount(); }
  void TextChanged() override;

  // The rest of the interface.
  void SelectCurrentInList() override;
  void PrepareForDestruction() override {}
  TWinControl* ListControl() override { return FList; }
  void ReadCurrentKey(Variant& AKey) override { AKey = Variant(FCurrentKey); }
  void KeyDisplayText(const Variant& AKey, AnsiString& AText) override;
  TNotifyEvent GetOnKeyIndexChanged() override { return FOnKeyIndexChanged; }
  TNotifyEvent GetOnItemChosen() override { return FOnItemChosen; }
  void StepCurrentKey(TuiLookupStep ADirection, bool ACycle) override;
  bool HasNoItems() override { return LookupItemCount() == 0; }
  bool IsMouseOverList(const TPoint& P) override;
  bool Locate(AnsiString& AText, AnsiString& ATail, bool ANext) override {
    return LocateText(AText, ATail, ANext, false);
  }
  void SelectListItem() override;
  void SetCurrentKey(const Variant& AKey) override;
  void SetOnKeyIndexChanged(const TNotifyEvent& AEvent) override { FOnKeyIndexChanged = AEvent; }
  void SetOnItemChosen(const TNotifyEvent& AEvent) override { FOnItemChosen = AEvent; }

  Integer CurrentKey() const { return FCurrentKey; }
  Integer ListItemIndex() const { return FListItemIndex; }
  TuiCustomEditListBox* List() const { return FList; }
  IuiTextEditLookupHost* Editor() const { return FEditor; }
  // The first lookup text equal to AText without regard to case, or -1.
  Integer IndexOfText(const AnsiString& AText);
  void SetCurrentKeyIndex(Integer AIndex);
  void SetListItemIndex(Integer AIndex);
  // The lookup texts every lookup data has read so far (searches read them one by one); tests count
  // it where its growth matters.
  static std::uint64_t ItemsRead();

 private:
  TuiCustomTextEditProperties* Properties() { return FEditor->LookupProperties(); }
  void FireItemChosen();
  // Whether TextChanged's search would find nothing again: the one change since its last search
  // found nothing for AText inserted a text, and that text does not match either.
  bool StillNoMatch(const AnsiString& AText);

  // TextChanged's last search that found nothing: its text, the texts it searched and whose, and
  // how many changes of theirs had been announced.
  struct TMissedSearch {
    AnsiString Text;
    Integer Count = -1;
    Integer Changes = -1;
    TuiCustomTextEditProperties* Properties = nullptr;
  };
  TMissedSearch FMissed;

  Integer FCurrentKey = -1;
  Integer FListItemIndex = -1;
  TuiCustomEditListBox* FList = nullptr;  // owned by the list's parent
  // Tells when the parent frees the list.
  std::unique_ptr<TuiFreeNotificator> FListWatch;
  IuiTextEditLookupHost* FEditor;
  TNotifyEvent FOnKeyIndexChanged;
  TNotifyEvent FOnItemChosen;
};
