#pragma once
// Pages with tabs over the window layer's tab control. Each TTabSheet is a child of the page
// control filling the tab control's display area; only the active one is visible. A sheet whose
// TabVisible is false has no tab, so tab indexes and page indexes differ.
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/ImgList.h"

class TPageControl;

class TTabSheet : public TWinControl {
  DECLARE_METACLASS(TTabSheet, TWinControl)
  DECLARE_PUBLISHED_TABLE
  DECLARE_MESSAGE_TABLE
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* Value);
  void SetParent(TWinControl* AParent) override;
  Integer PageIndex() const;
  // The index among the visible tabs, or -1.
  Integer TabIndex() const;
  bool GetTabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);

 private:
  friend class TPageControl;
  void CMTextChanged(TMessage& M);
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  Integer FImageIndex = -1;
};

class TPageControl : public TWinControl {
  DECLARE_METACLASS(TPageControl, TWinControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  Integer PageCount() const { return static_cast<Integer>(FPages.size()); }
  TTabSheet* Pages(Integer Index) const { return FPages.at(static_cast<std::size_t>(Index)); }
  TTabSheet* GetActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* Page);
  Integer ActivePageIndex() const { return FActivePage != nullptr ? FActivePage->PageIndex() : -1; }
  void SetActivePageIndex(Integer Index);
  // The tabs show the image of their sheet's ImageIndex left of the caption.
  TImageList* GetImages() const { return FImages; }
  void SetImages(TImageList* Value);
  Integer GetTabHeight() const { return FTabHeight; }
  void SetTabHeight(Integer Value);
  // The next (or previous) page with a visible tab, wrapping round.
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible);
  void SelectNextPage(bool GoForward);

  TNotifyEvent OnChange;
  std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;

 protected:
  friend class TTabSheet;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void AdjustClientRect(TRect& Rect) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void Change();
  virtual bool CanChange();
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void InsertTab(Integer Index, TTabSheet* Page);
  void UpdateTabs();

 private:
  void CNNotify(TMessage& M);
  void CMDialogKey(TMessage& M);
  void ShowActivePage();
  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  TImageList* FImages = nullptr;
  Integer FTabHeight = 0;
};
