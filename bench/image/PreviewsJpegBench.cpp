// The preview dialog's JPEG preview of a 24-megapixel image at quality 75 (saved, sized, reloaded
// into the result view) against libjpeg-turbo compressing and decompressing the same pixels in
// memory. With the lock on a user waits for one preview per change: it should stay within 1.3
// times libjpeg-turbo's own round trip.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "bench/BenchSize.h"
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

namespace {
const Integer PreviewWidth = BenchSide(6000), PreviewHeight = BenchSide(4000);

// A camera-like picture: smooth gradients with texture.
void FillPicture(TIEBitmap& B) {
  B.MemoryThreshold = std::numeric_limits<Int64>::max();
  B.Allocate(PreviewWidth, PreviewHeight, ie24RGB);
  for (Integer y = 0; y < PreviewHeight; ++y) {
    Byte* row = B.GetScanline(y);
    for (Integer x = 0; x < PreviewWidth; ++x) {
      row[3 * x] = Byte(x / 24 + ((x * y) & 15));
      row[3 * x + 1] = Byte(y / 16 + ((x ^ y) & 7));
      row[3 * x + 2] = Byte((x + y) / 40);
    }
  }
}

// The dialog made from its description on a headless host, as DoPreviews makes it, on the JPEG
// page with quality 75; it is not shown, its previews are made directly.
struct TBenchPreviews {
  std::unique_ptr<THeadlessHost> Host;
  std::unique_ptr<TStartupList> Units;
  TIEBitmap Image;
  TIOParamsVals Params;
  std::unique_ptr<TfIOPreviews> Form;
  TBenchPreviews() {
    if (GetUiHost() == nullptr) Host = std::make_unique<THeadlessHost>();
    InitFormsUnit();
    Units.reset(new TStartupList{ImageModelUnit, IOParamsUnit, GifCodecUnit, TiffCodecUnit, Jpeg2000CodecUnit,
                                 ImageIOUnit, ImageProcUnit, ImageViewUnit, IOPreviewsUnit});
    Units->Initialize();
    FillPicture(Image);
    Params.FileType = ioJPEG;
    Params.JPEG_Quality = 75;
    Form.reset(CreateForm<TfIOPreviews>(nullptr));
    Form->SetParams(&Params);
    Form->IEImage1->SetIEBitmap(&Image);
    Form->IEImage2->Clear();
    Form->SetPages(4);
    Form->PageControl1->SetActivePage(Form->TabSheets[std::size_t(TIOPreviewsPage::JPEG1)]);
    Form->LoadSettings();
    Form->PreviewsEnabled = true;
  }
  ~TBenchPreviews() {
    Form->BeforeDestruction();
    Form.reset();
    Units.reset();
    DoneFormsUnit();
  }
};
}  // namespace

static void BM_PreviewsJpegQ75_24Mpx(benchmark::State& state) {
  TBenchPreviews bench;
  bench.Form->MakePreview();  // the result view's memory allocated and touched once
  if (bench.Form->IEImage2->GetIEBitmap()->GetWidth() != PreviewWidth) state.SkipWithError("no preview");
  for (auto _ : state) bench.Form->MakePreview();
}
BENCHMARK(BM_PreviewsJpegQ75_24Mpx)->Unit(benchmark::kMillisecond);

// libjpeg-turbo alone: the same pixels compressed at quality 75 into memory and decompressed into
// a reused buffer.
static void BM_LibjpegRoundTripQ75_24Mpx(benchmark::State& state) {
  TIEBitmap image;
  FillPicture(image);
  std::vector<Byte> pixels(std::size_t(PreviewWidth) * 3 * PreviewHeight);
  for (auto _ : state) {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct c;
    jpeg_error_mgr cerr;
    c.err = jpeg_std_error(&cerr);
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &data, &size);
    c.image_width = JDIMENSION(PreviewWidth);
    c.image_height = JDIMENSION(PreviewHeight);
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 75, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
      JSAMPROW row = image.GetScanline(Integer(c.next_scanline));
      jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);

    jpeg_decompress_struct d;
    jpeg_error_mgr derr;
    d.err = jpeg_std_error(&derr);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, data, size);
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
      JSAMPROW row = pixels.data() + std::size_t(d.output_scanline) * PreviewWidth * 3;
      jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::free(data);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_LibjpegRoundTripQ75_24Mpx)->Unit(benchmark::kMillisecond);
