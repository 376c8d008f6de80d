#pragma once
// The size of one page's file, written on a worker of an I/O component of the job's own: it holds
// its own copy of the image and of the page's parameters, so the worker shares nothing with the
// dialog, which keeps its input meanwhile. The worker never touches a window: its progress and its
// end are posted to the dialog's window, with the job's number, which tells a stale job's answer
// from the running one's.
#include <atomic>
#include <memory>

#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/ui/WinTypes.h"

// Posted to the dialog: WParam the job's number; LParam the percent done (progress only).
inline constexpr UINT IEM_PREVIEWSIZEPROGRESS = 0x8180;
inline constexpr UINT IEM_PREVIEWSIZEDONE = 0x8181;

class TIOPreviewsSizeJob {
 public:
  using TSaveMethod = void (TIEImageIO::*)(TStream&);

  // Image is copied. KeepBytes: the bytes are kept (a memory stream), else only counted.
  TIOPreviewsSizeJob(HWND Dialog, Cardinal Number, TIEBitmap& Image, bool KeepBytes);
  // Asks the worker to stop and waits for it.
  ~TIOPreviewsSizeJob();
  TIOPreviewsSizeJob(const TIOPreviewsSizeJob&) = delete;
  TIOPreviewsSizeJob& operator=(const TIOPreviewsSizeJob&) = delete;

  // The parameters the page writes with, set before Start.
  TIOParamsVals& Params() { return FIO->IOParams(); }
  TIEImageIO& IO() { return *FIO; }
  Cardinal Number() const { return FNumber; }
  // Hands Save over to the component's worker and returns.
  void Start(TSaveMethod Save);
  // The worker stops at its next progress report; its end is still posted.
  void Cancel() { FCancel = true; }
  // After the end was posted: waits for the worker to leave, then True with the size written, or
  // False when the write failed or was cancelled.
  bool Result(Int64& Bytes);

 private:
  HWND FDialog;
  Cardinal FNumber;
  std::atomic<bool> FCancel{false};
  TIEBitmap FImage;
  std::unique_ptr<TStream> FStream;
  // Last: it goes first, once its worker has left.
  std::unique_ptr<TIEImageIO> FIO;
};
