#include "image/dialogs/TIOPreviewsSizeJob.h"

#include "image/model/streams/TNulStream.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/ui/WinUser.h"

TIOPreviewsSizeJob::TIOPreviewsSizeJob(HWND Dialog, Cardinal Number, TIEBitmap& Image, bool KeepBytes)
    : FDialog(Dialog), FNumber(Number), FIO(std::make_unique<TIEImageIO>(nullptr)) {
  FImage.Assign(Image);
  if (KeepBytes) FStream = std::make_unique<TMemoryStream>();
  else FStream = std::make_unique<TNulStream>();
  FIO->SetAttachedIEBitmap(&FImage);
  FIO->RunInWorker = true;
  // Both run on the worker. A cancel is seen there, so the component's flag has one writer. The
  // component by its address: the owner's pointer is already null while the component goes.
  TIEImageIO* io = FIO.get();
  FIO->OnProgress = [this, io](TObject*, Integer Percent) {
    if (FCancel) io->Aborting = true;
    PostMessage(FDialog, IEM_PREVIEWSIZEPROGRESS, FNumber, Percent);
  };
  FIO->OnFinishWork = [this](TObject*) { PostMessage(FDialog, IEM_PREVIEWSIZEDONE, FNumber, 0); };
}

TIOPreviewsSizeJob::~TIOPreviewsSizeJob() {
  Cancel();
  FIO.reset();
}

void TIOPreviewsSizeJob::Start(TSaveMethod Save) { (FIO.get()->*Save)(*FStream); }

bool TIOPreviewsSizeJob::Result(Int64& Bytes) {
  // The worker may still be on its way out after the report; then nothing of it runs any more.
  FIO->WaitWorkers(false);
  Bytes = FStream->Size();
  return !FIO->Aborting && !FCancel;
}
