#pragma once
// The component through which the program changes an image in place. It works on one bitmap: the
// current image of an attached view, the picture of an attached TImage, a bitmap handed to it, or an
// empty one of its own. Operations run in a frame (format check and conversion, undo snapshot,
// selection box, kernel, merge through the mask, view update, finish report); two bounded lists keep
// undo and redo snapshots of the image, the view's selection or its vector objects.
#include <functional>
#include <memory>
#include <vector>

#include "image/model/core/IEMsgLanguage.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/resample/IEResampleFilters.h"
#include "image/viewbase/IEViewServices.h"
#include "image/viewbase/TIEView.h"
#include "platform/forms/Graphics.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Set.h"

class TImage;
class TIEMask;

enum TIEUndoSource : Byte { ieuUnknown = 0, ieuImage, ieuSelection, ieuObject };
DECLARE_ENUM_NAMES(TIEUndoSource, "ieuUnknown", "ieuImage", "ieuSelection", "ieuObject")

enum TPRPreviewsParamsItems : Byte { prppDefaultLockPreview };
DECLARE_ENUM_NAMES(TPRPreviewsParamsItems, "prppDefaultLockPreview")
using TPRPreviewsParams = Set<TPRPreviewsParamsItems>;

using TIEPixelFormatSet = Set<TIEPixelFormat>;
using TIESaveUndoEvent = std::function<void(TObject* Sender, TIEUndoSource Source)>;
using TIEPreviewEvent = std::function<void(TObject* Sender, TObject* PreviewForm)>;

// Settings of the processing preview dialogs; this program has none of those dialogs and only keeps
// the object.
class TIPDialogParams : public TObject {
  DECLARE_METACLASS(TIPDialogParams, TObject)
};

class TIEImageProc : public TComponent {
  DECLARE_METACLASS(TIEImageProc, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TIEImageProc(TComponent* AOwner);
  ~TIEImageProc() override;

  // ---- attachment
  TIEView* GetAttachedIEImage() const { return FAttachedIEImage; }
  void SetAttachedIEImage(TIEView* View);
  TImage* GetAttachedTImage() const { return FAttachedTImage; }
  void SetAttachedTImage(TImage* Image);
  // Works on Bitmap, not owned. Nil while a view or TImage is attached changes nothing.
  void AttachBitmap(TIEBitmap* Bitmap);
  // The working bitmap; nil after AttachBitmap(nil) with nothing attached.
  TIEBitmap* GetBitmap() const { return FBitmap; }
  bool OwnsBitmap() const { return FOwnedBitmap != nullptr; }
  TBitmap* GetLegacyBitmap() const { return FLegacyBitmap; }

  // ---- properties
  TColor GetBackground() const;
  void SetBackground(TColor Value);
  TFont* GetPreviewFont() const { return FPreviewFont.get(); }
  void SetPreviewFont(TFont* Font);
  TIPDialogParams* DialogParams() const { return FDialogParams.get(); }
  bool AutoUndo = true;
  bool AutoConvertFormat = true;
  TMsgLanguage MsgLanguage = msSystem;
  TPRPreviewsParams PreviewsParams;
  // A count of 0 or more; a negative value keeps no entry.
  Integer UndoLimit = 1;
  TIEProgressEvent OnProgress;
  TNotifyEvent OnFinishWork;
  TIESaveUndoEvent OnSaveUndo;
  TIEPreviewEvent OnPreview;

  // ---- undo and redo; Index of a restore counts from the newest entry (0)
  virtual void SaveUndo(TIEUndoSource Source = ieuImage);
  void SaveUndoWithCaption(const AnsiString& Caption, TIEUndoSource Source = ieuImage);
  virtual void Undo();
  virtual void RestoreUndo(Integer Index);
  // Removes the newest entry; right after a push it also gives back what the limit pushed out.
  void DropLastUndo();
  void ClearUndoList();
  virtual void SaveRedo(TIEUndoSource Source = ieuImage);
  virtual void DropLastRedo();
  virtual void Redo();
  virtual void RestoreRedo(Integer Index);
  void ClearRedoList();
  // Entries are counted and read from the oldest (0) to the newest.
  Integer UndoCount() const { return static_cast<Integer>(FUndo.size()); }
  Integer RedoCount() const { return static_cast<Integer>(FRedo.size()); }
  AnsiString UndoCaptions(Integer Index) const { return FUndo.at(Index).Caption; }
  AnsiString RedoCaptions(Integer Index) const { return FRedo.at(Index).Caption; }
  TIEUndoSource UndoSources(Integer Index) const { return FUndo.at(Index).Source; }
  TIEUndoSource RedoSources(Integer Index) const { return FRedo.at(Index).Source; }
  TObject* UndoObjects(Integer Index) const { return FUndo.at(Index).Object.get(); }
  // The layer an image snapshot was taken from, -1 when not taken from an image view.
  Integer UndoLayer(Integer Index) const { return FUndo.at(Index).Layer; }

  // ---- reporting
  virtual void DoFinishWork();

  // ---- the frames of the operations
  bool CanProcess(TIEPixelFormatSet AllowedFormats);
  // The rectangle X1..X2-1 by Y1..Y2-1; True with a selection that has set pixels.
  virtual bool GetSelectionFrame(Integer& X1, Integer& Y1, Integer& X2, Integer& Y2, TPoint*& Points,
                                 Integer& PointCount, TIEMask*& Mask);
  bool BeginOperation(TIEPixelFormatSet AllowedFormats, Integer& X1, Integer& Y1, Integer& X2, Integer& Y2,
                      const AnsiString& Caption, TIEBitmap*& WorkBitmap, TIEMask*& Mask);
  void EndOperation(TIEBitmap* WorkBitmap, TIEMask* Mask);
  // The whole-image frame: CanProcess (converting when allowed), then the AutoUndo snapshot, so of
  // the converted image; False changes nothing. The caller has checked its own arguments first and
  // ends with EndWholeImageOperation (NotifyChanged, DoFinishWork). The selection is not looked at.
  bool BeginWholeImageOperation(TIEPixelFormatSet AllowedFormats, const AnsiString& Caption);
  void EndWholeImageOperation();
  void NotifyChanged();
  Integer GetDpiX() const;
  Integer GetDpiY() const;

  // ---- operations
  // Colours are packed blue + green * 256 + red * 65536 (Background is a TColor).
  // Every pixel of the selection (or the image) gets its grey level; only ie24RGB images change.
  void ConvertToGray();
  // The image reduced to NumColors colours (it is made ie24RGB first): below 3 it becomes ie1g by the
  // mean-colour threshold (Flag) or ordered dithering, up to 1024 it stays ie24RGB with at most
  // NumColors colours, above that its pixels stay as they are.
  void ConvertTo(Integer NumColors, bool Flag);
  // As ConvertTo, and Palette receives the colours (black and white below 3), enlarged to hold them
  // when shorter. NumColors 0 does nothing at all.
  void ConvertToPalette(Integer NumColors, std::vector<TIERGBTriple>& Palette, bool Flag);
  // The canvas takes the new size (neither may be 0 or less); the content keeps its scale, placed by
  // the alignment (0 left/top, 1 centre, 2 right/bottom), new area in Background.
  void ImageResize(Integer NewWidth, Integer NewHeight, Byte HorizAlign, Byte VertAlign);
  // The image scaled through Filter to the size ResampleTo resolves.
  void Resample(Integer NewWidth, Integer NewHeight, TResampleFilter Filter);
  // Dest receives the working bitmap scaled through Filter. A size of -1 keeps the aspect ratio from
  // the other side, another negative value is its absolute value, 0 the current size; both negative:
  // nothing.
  void ResampleTo(TIEBitmap& Dest, Integer NewWidth, Integer NewHeight, TResampleFilter Filter);
  // The whole image in Background.
  void Clear();
  // The selection (or the image) in Color; ie24RGB and ie1g images only change.
  void Fill(Integer Color);
  // The minimum filter of the selection (or the image): a (2 Size + 1) square rank filter on
  // ie24RGB, erosion of the black pixels on ie1g.
  void Minimum(Integer Size);
  // The working bitmap as a device-independent bitmap, and with WithRawFormat also as the library's
  // raw image block, on the clipboard. False when it could not process, open the clipboard or place
  // a block (a refused block is freed); EOutOfMemory when a block could not be made.
  bool CopyImageToClipboard(bool WithRawFormat = true);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  struct TUndoEntry {
    std::unique_ptr<TObject> Object;
    TIEUndoSource Source = ieuUnknown;
    AnsiString Caption;
    Integer Layer = -1;
  };
  using TUndoList = std::vector<TUndoEntry>;

  TIEImageViewServices* ImageView() const;
  TIEVectServices* VectView() const;
  void LeaveView();
  void TakeOwnBitmap();
  void FreeOwnBitmap();
  // A new own bitmap wrapping the legacy bitmap, the previous one freed.
  void WrapLegacyInOwn();
  void BitmapChanged(TIEView* View, bool Destroying);
  // The working bitmap wraps the legacy bitmap again, when there is one.
  void RewrapLegacy();
  // The entry of Source as things are now; without an object when there is nothing to keep. An
  // image snapshot reuses the oldest entry of Full when Full has no room left.
  TUndoEntry MakeSnapshot(TIEUndoSource Source, TUndoList* Full = nullptr);
  void Push(TUndoList& List, TUndoEntry Entry);
  void Restore(TUndoList& List, Integer Index);
  // Empties List, keeping its image snapshots as spares.
  void ClearKeepingSpares(TUndoList& List);
  // An image of at least 2 x 2 that can be processed: what an image snapshot needs.
  bool CanSnapshot();

  TIEView* FAttachedIEImage = nullptr;
  TIEBitmapChangeHandle FChangeHandle = IENoBitmapChangeHandle;
  TColor FOwnBackground = 0;
  std::unique_ptr<TFont> FPreviewFont;
  TImage* FAttachedTImage = nullptr;
  TIEBitmap* FBitmap = nullptr;
  std::unique_ptr<TIEBitmap> FOwnedBitmap;  // set while the working bitmap is the component's own
  std::unique_ptr<TIPDialogParams> FDialogParams;
  TIELocation FUndoLocation = ieFile;
  TUndoList FUndo;
  TUndoList FRedo;
  // What the last push onto the undo list pushed out, kept until the list changes otherwise.
  TUndoList FUndoEvicted;
  // Counts the pushes onto the undo list: a full list keeps its count, so a push is known by this.
  Cardinal FUndoPushes = 0;
  // Image snapshots of cleared lists, kept with their temporary files for the next snapshots: a
  // new image of the same size then costs a copy, not a new file. Never more than UndoLimit.
  std::vector<std::unique_ptr<TObject>> FSpareSnapshots;
  TBitmap* FLegacyBitmap = nullptr;
};
