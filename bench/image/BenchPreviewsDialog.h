#pragma once
// The save-parameters preview dialog for its benchmarks: the dialog's units on a headless host, a
// camera-like picture, and the dialog made from its description over that picture as DoPreviews
// makes it, not shown: its handlers are called directly.
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

#include "image/codecs/gif/GifCodecUnit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/dialogs/TfIOPreviews.h"
#include "image/io/ImageIOUnit.h"
#include "image/model/ImageModelUnit.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/params/IOParamsUnit.h"
#include "image/params/TIOParamsVals.h"
#include "image/proc/ImageProcUnit.h"
#include "image/view/ImageViewUnit.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PageControl.h"
#include "platform/host/HeadlessHost.h"

// Smooth gradients with texture, Width x Height, kept in memory.
inline void FillPreviewsPicture(TIEBitmap& B, Integer Width, Integer Height) {
  B.MemoryThreshold = std::numeric_limits<Int64>::max();
  B.Allocate(Width, Height, ie24RGB);
  for (Integer y = 0; y < Height; ++y) {
    Byte* row = B.GetScanline(y);
    for (Integer x = 0; x < Width; ++x) {
      row[3 * x] = Byte(x / 24 + ((x * y) & 15));
      row[3 * x + 1] = Byte(y / 16 + ((x ^ y) & 7));
      row[3 * x + 2] = Byte((x + y) / 40);
    }
  }
}

// The dialog over a Width x Height picture with Pages, edited set of file type JPEG; Open makes it
// (again), Close frees it as DoPreviews does.
struct TBenchPreviewsDialog {
  std::unique_ptr<THeadlessHost> Host;
  std::unique_ptr<TStartupList> Units;
  TIEBitmap Image;
  TIOParamsVals Params;
  Word Pages;
  std::unique_ptr<TfIOPreviews> Form;
  TBenchPreviewsDialog(Integer Width, Integer Height, Word APages) : Pages(APages) {
    if (GetUiHost() == nullptr) Host = std::make_unique<THeadlessHost>();
    InitFormsUnit();
    Units.reset(new TStartupList{ImageModelUnit, IOParamsUnit, GifCodecUnit, TiffCodecUnit, Jpeg2000CodecUnit,
                                 ImageIOUnit, ImageProcUnit, ImageViewUnit, IOPreviewsUnit});
    Units->Initialize();
    FillPreviewsPicture(Image, Width, Height);
    Params.FileType = ioJPEG;
    Open();
  }
  void Open() {
    Form.reset(CreateForm<TfIOPreviews>(nullptr));
    Form->SetParams(&Params);
    Form->IEImage1->SetIEBitmap(&Image);
    Form->IEImage2->Clear();
    Form->SetPages(Pages);
  }
  void Close() {
    Form->BeforeDestruction();
    Form.reset();
  }
  // The page made active and its settings loaded, as a tab click does before its preview or size.
  void ChoosePage(TIOPreviewsPage Page) {
    Form->PageControl1->SetActivePage(Form->TabSheets[std::size_t(Page)]);
    Form->LoadSettings();
    Form->PreviewsEnabled = true;
  }
  // A preview made and shown, as a user waits for it: started, then the window's messages handled
  // until the worker's result is in the result view.
  void Preview() {
    Form->MakePreview();
    while (Form->PreviewPending()) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~TBenchPreviewsDialog() {
    if (Form) Close();
    Units.reset();
    DoneFormsUnit();
  }
};
