// The preview dialog's JPEG preview of a 24-megapixel image at quality 75 (saved, sized, reloaded
// on a worker, shown in the result view) against libjpeg-turbo compressing and decompressing the
// same pixels in memory. With the lock on a user waits for one preview per change: it should stay
// within 1.3 times libjpeg-turbo's own round trip.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "bench/BenchSize.h"
#include "bench/image/BenchPreviewsDialog.h"

namespace {
const Integer PreviewWidth = BenchSide(6000), PreviewHeight = BenchSide(4000);

// The dialog on the JPEG page with quality 75.
struct TBenchPreviews : TBenchPreviewsDialog {
  TBenchPreviews() : TBenchPreviewsDialog(PreviewWidth, PreviewHeight, 4) {
    Params.JPEG_Quality = 75;
    ChoosePage(TIOPreviewsPage::JPEG1);
  }
};
}  // namespace

static void BM_PreviewsJpegQ75_24Mpx(benchmark::State& state) {
  TBenchPreviews bench;
  bench.Preview();  // the result view's memory allocated and touched once
  if (bench.Form->IEImage2->GetIEBitmap()->GetWidth() != PreviewWidth) state.SkipWithError("no preview");
  for (auto _ : state) bench.Preview();
}
BENCHMARK(BM_PreviewsJpegQ75_24Mpx)->Unit(benchmark::kMillisecond);

// libjpeg-turbo alone: the same pixels compressed at quality 75 into memory and decompressed into
// a reused buffer.
static void BM_LibjpegRoundTripQ75_24Mpx(benchmark::State& state) {
  TIEBitmap image;
  FillPreviewsPicture(image, PreviewWidth, PreviewHeight);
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
