/*
 * Keeps a list of sheets in step with the tabs of a native tab control. A sheet joins or leaves
 * through its SetParent, which calls InsertPage or RemovePage. FPages holds the sheets in order,
 * but only those with TabVisible get a tab, so positions are translated in both directions. Tab
 * clicks arrive in CNNotify and keys in CMDialogKey; both lead to SetActivePage, which shows the
 * active sheet and hides the others.
 */
#include "platform/forms/PageControl.h"
#include "platform/forms/Forms.h"
#include "platform/rtl/PropInfo.h"

#include <algorithm>

DEFINE_METACLASS(TTabSheet)

BEGIN_MESSAGE_TABLE(TTabSheet)
  MESSAGE_HANDLER(CM_TEXTCHANGED, &TTabSheet::CMTextChanged)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TTabSheet)
  Prop("BorderWidth", &Self::GetBorderWidth, &Self::SetBorderWidth).Default(0),
  Prop("Caption", &Self::Caption, &Self::SetCaption),
  Prop("ImageIndex", &Self::GetImageIndex, &Self::SetImageIndex).Default(-1),
  Prop("TabVisible", &Self::GetTabVisible, &Self::SetTabVisible).Default(true),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TPageControl)

BEGIN_MESSAGE_TABLE(TPageControl)
  MESSAGE_HANDLER(CN_NOTIFY, &TPageControl::CNNotify)
  MESSAGE_HANDLER(CM_DIALOGKEY, &TPageControl::CMDialogKey)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TPageControl)
  Prop("ActivePage", &Self::GetActivePage, &Self::SetActivePage),
  Prop("Images", &Self::GetImages, &Self::SetImages),
  Prop("TabHeight", &Self::GetTabHeight, &Self::SetTabHeight).Default(0),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  Prop("OnChange", &Self::OnChange),
  Prop("OnChanging", &Self::OnChanging),
END_PUBLISHED_TABLE

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = TControlStyle{csAcceptsControls, csClickEvents, csSetCaption, csDoubleClicks};
  // A sheet starts hidden; ShowActivePage shows it once it is the active one.
  FVisible = false;
  SetAlign(alClient);
}

// While this destructor runs, the call still reaches TTabSheet's own SetParent, which takes the
// sheet out of FPages before it is gone.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetParent(TWinControl* AParent) {
  TWinControl::SetParent(AParent);
  auto* pages = dynamic_cast<TPageControl*>(AParent);
  if (pages != FPageControl) {
    // The old page control must let go while FPageControl still points to it, because RemovePage
    // looks for a successor from this sheet's PageIndex.
    if (FPageControl != nullptr) FPageControl->RemovePage(this);
    FPageControl = pages;
    if (pages != nullptr) pages->InsertPage(this);
  }
}

void TTabSheet::SetPageControl(TPageControl* Value) {
  // The parent is compared too: a sheet can sit in an ordinary control with no page control, and
  // passing nullptr must still detach it.
  if (Value == FPageControl && FParent == Value) return;
  SetParent(Value);
}

Integer TTabSheet::PageIndex() const {
  if (FPageControl == nullptr) return -1;
  const auto& pages = FPageControl->FPages;
  // A sheet missing from the list would yield the page count, which FindNextPage treats as out of
  // range.
  return static_cast<Integer>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

Integer TTabSheet::TabIndex() const {
  if (FPageControl == nullptr || !FTabVisible) return -1;
  // Counts the visible sheets ahead of this one. With sheets A, B (hidden) and C, C has page index
  // 2 and tab index 1.
  Integer index = 0;
  for (TTabSheet* page : FPageControl->FPages) {
    if (page == this) return index;
    if (page->FTabVisible) ++index;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool Value) {
  if (FTabVisible == Value) return;
  FTabVisible = Value;
  if (FPageControl != nullptr) FPageControl->UpdateTabs();
}

void TTabSheet::SetImageIndex(Integer Value) {
  FImageIndex = Value;
  if (FPageControl != nullptr) FPageControl->UpdateTabs();
}

void TTabSheet::CMTextChanged(TMessage&) {
  if (FPageControl != nullptr) FPageControl->UpdateTabs();
}

// ---- TPageControl ----

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = TControlStyle{csDoubleClicks};
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

TPageControl::~TPageControl() {
  // With the link cut, a sheet that is destroyed or moved later does not call RemovePage on a page
  // control that is already going away.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
}

void TPageControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_TABCONTROL);
  Params.Style |= WS_CLIPCHILDREN;
}

void TPageControl::CreateWnd() {
  TWinControl::CreateWnd();
  // A new window knows nothing of the fields, so they are sent again. Height and images go before
  // the tabs because UpdateTabs ends in a realign, which measures the area they affect.
  if (FTabHeight > 0) SendMessage(WindowHandle(), TCM_SETITEMSIZE, 0, MAKELPARAM(0, FTabHeight));
  if (FImages != nullptr) SendMessage(WindowHandle(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages->Handle()));
  UpdateTabs();
}

void TPageControl::Loaded() {
  TWinControl::Loaded();
  ShowActivePage();
}

void TPageControl::AdjustClientRect(TRect& Rect) {
  Rect = GetClientRect();
  // FALSE asks for the display area that is left inside the given window rectangle. Before the
  // window exists, the sheets get the whole client area.
  if (HandleAllocated()) SendMessage(WindowHandle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&Rect));
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  // The new last page's tab goes after the others: a thousand pages are not a thousand rebuilds.
  const auto tabs = HandleAllocated() ? static_cast<Integer>(SendMessage(WindowHandle(), TCM_GETITEMCOUNT, 0, 0)) : 0;
  // Appending is enough only if each earlier page has a tab: with 5 pages now in the list, there
  // must be 4 tabs. A hidden page makes the counts differ and leads to the full rebuild, as does a
  // missing window, where UpdateTabs returns at once.
  if (HandleAllocated() && Page->GetTabVisible() && tabs == static_cast<Integer>(FPages.size()) - 1) {
    InsertTab(tabs, Page);
    // For the first page nothing is active yet, so this selects no tab and SetActivePage below
    // selects the new one.
    SendMessage(WindowHandle(), TCM_SETCURSEL, static_cast<WPARAM>(FActivePage != nullptr ? FActivePage->TabIndex() : -1), 0);
    Realign();
  } else {
    UpdateTabs();
  }
  if (FActivePage == nullptr) SetActivePage(Page);
}

void TPageControl::RemovePage(TTabSheet* Page) {
  // The successor is looked up before the erase, since the search starts from the page's place in
  // the list.
  TTabSheet* next = FActivePage == Page ? FindNextPage(Page, true, true) : FActivePage;
  // The search wraps round to the page itself when no other tab is visible.
  if (next == Page) next = nullptr;
  FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
  // Cleared before UpdateTabs, which reads it to select a tab. SetActivePage then sees a change
  // when there is a successor, and returns at once when another page was active all along.
  if (FActivePage == Page) FActivePage = nullptr;
  UpdateTabs();
  SetActivePage(next);
}

void TPageControl::InsertTab(Integer Index, TTabSheet* Page) {
  // TCITEM takes a pointer to writable text, so a local copy holds the caption until the message
  // has been handled.
  AnsiString text = Page->Caption();
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = text.data();
  item.iImage = Page->GetImageIndex();
  SendMessage(WindowHandle(), TCM_INSERTITEM, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item));
}

void TPageControl::UpdateTabs() {
  if (!HandleAllocated()) return;
  SendMessage(WindowHandle(), TCM_DELETEALLITEMS, 0, 0);
  Integer index = 0;
  for (TTabSheet* page : FPages)
    if (page->GetTabVisible()) InsertTab(index++, page);
  // Deleting the tabs lost the native selection, so it is restored from FActivePage; -1 selects
  // none when the active sheet has no tab.
  const Integer tab = FActivePage != nullptr ? FActivePage->TabIndex() : -1;
  SendMessage(WindowHandle(), TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
  Realign();
}

void TPageControl::ShowActivePage() {
  for (TTabSheet* page : FPages) page->SetVisible(page == FActivePage);
  if (FActivePage != nullptr) FActivePage->BringToFront();
}

// OnChange is not raised here; SelectNextPage and CNNotify call Change themselves afterwards. A
// sheet of another page control is ignored, while nullptr leaves no sheet shown.
void TPageControl::SetActivePage(TTabSheet* Page) {
  if (Page != nullptr && Page->PageControl() != this) return;
  if (Page == FActivePage) return;
  // The focus leaves a page that goes out of sight.
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && FActivePage != nullptr && form->GetActiveControl() != nullptr &&
      FActivePage->ContainsControl(form->GetActiveControl()))
    form->SetActiveControl(this);
  FActivePage = Page;
  if (HandleAllocated())
    SendMessage(WindowHandle(), TCM_SETCURSEL, static_cast<WPARAM>(Page != nullptr ? Page->TabIndex() : -1), 0);
  ShowActivePage();
}

void TPageControl::SetActivePageIndex(Integer Index) {
  // An index out of range selects no page, where Pages alone would throw.
  SetActivePage(Index >= 0 && Index < PageCount() ? Pages(Index) : nullptr);
}

void TPageControl::SetImages(TImageList* Value) {
  if (FImages == Value) return;
  if (FImages != nullptr) FImages->RemoveFreeNotification(this);
  FImages = Value;
  // The notification lets a list that is freed first be dropped in Notification, before the
  // pointer dangles.
  if (Value != nullptr) Value->FreeNotification(this);
  if (HandleAllocated()) {
    SendMessage(WindowHandle(), TCM_SETIMAGELIST, 0,
                reinterpret_cast<LPARAM>(Value != nullptr ? Value->Handle() : nullptr));
    Realign();  // the tabs may have grown
  }
}

void TPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TPageControl::SetTabHeight(Integer Value) {
  FTabHeight = std::max(0, Value);
  if (HandleAllocated()) {
    SendMessage(WindowHandle(), TCM_SETITEMSIZE, 0, MAKELPARAM(0, FTabHeight));
    Realign();
  }
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) {
  const auto count = static_cast<Integer>(FPages.size());
  if (count == 0) return nullptr;
  Integer start = CurPage != nullptr ? CurPage->PageIndex() : -1;
  // Without a usable start, the search begins one step before the wanted end. With 3 pages, going
  // forward starts at 2 and tries 0 first; going back starts at 0 and tries 2 first.
  if (start < 0 || start >= count) start = GoForward ? count - 1 : 0;
  Integer i = start;
  // After count steps the walk is back at its start, so the current page itself can be returned
  // when no other fits.
  for (Integer n = 0; n < count; ++n) {
    // Adding count keeps the value from going negative: from 0 back with 3 pages, (0 + 3 - 1) % 3
    // is 2.
    i = GoForward ? (i + 1) % count : (i + count - 1) % count;
    if (!CheckTabVisible || FPages[static_cast<std::size_t>(i)]->GetTabVisible()) return FPages[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* page = FindNextPage(FActivePage, GoForward, true);
  // OnChanging is asked last, so it runs only when there is another page to go to.
  if (page == nullptr || page == FActivePage || !CanChange()) return;
  SetActivePage(page);
  Change();
}

bool TPageControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TPageControl::Change() {
  if (OnChange) OnChange(this);
}

void TPageControl::CNNotify(TMessage& M) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(M.LParam);
  if (hdr->code == TCN_SELCHANGING) {
    // A nonzero result makes the tab control keep its current tab.
    M.Result = CanChange() ? 0 : 1;
  } else if (hdr->code == TCN_SELCHANGE) {
    const auto tab = static_cast<Integer>(SendMessage(WindowHandle(), TCM_GETCURSEL, 0, 0));
    Integer index = 0;
    // The reverse of TabIndex: hidden sheets are passed over without being counted.
    for (TTabSheet* page : FPages) {
      if (!page->GetTabVisible()) continue;
      if (index++ == tab) {
        SetActivePage(page);
        break;
      }
    }
    Change();
  }
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages while the focus is on this control or inside it.
void TPageControl::CMDialogKey(TMessage& M) {
  TCustomForm* form = GetParentForm(this);
  // GetKeyState is negative while a key is down, so the pages turn forward when Shift is up.
  if (M.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && form != nullptr &&
      (form->GetActiveControl() == this || ContainsControl(form->GetActiveControl()))) {
    SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
    M.Result = 1;
    return;
  }
  Inherited(TPageControl::StaticClass(), M);
}
