#include "image/codecs/camraw/RawDecoder.h"

#include <libraw/libraw.h>

#include <cmath>

#include "image/codecs/IEProbeRead.h"

namespace {

// The end of the white balance is reported once; the decoders stop when the flag is set.
struct TStageReports {
  TIEIOProgressRec* Progress;
  bool WhiteBalanced = false;
  void Balanced() {
    if (WhiteBalanced) return;
    WhiteBalanced = true;
    Progress->Report(70);
  }
};

int OnStage(void* Data, LibRaw_progress Stage, int, int) {
  auto& r = *static_cast<TStageReports*>(Data);
  if (Stage >= LIBRAW_PROGRESS_PRE_INTERPOLATE) r.Balanced();
  return r.Progress->IsAborting() ? 1 : 0;
}

void OnDataError(void* Data, const char*, int) { *static_cast<bool*>(Data) = true; }

AnsiString Text(const char* Field, std::size_t Size) {
  std::size_t n = 0;
  while (n < Size && Field[n]) ++n;
  return AnsiString(Field, n);
}

}  // namespace

TRawDecoder::TRawDecoder() = default;
TRawDecoder::~TRawDecoder() = default;

bool TRawDecoder::Identify(TStream& Stream) {
  const Int64 size = Stream.Size();
  // The decoders read from memory and count in int.
  if (size < 16 || size > Int64(0x7FFFFFFF)) return false;
  FData.resize(static_cast<std::size_t>(size));
  Stream.SetPosition(0);
  if (!IEProbeReadExact(Stream, FData.data(), static_cast<Integer>(size))) return false;
  FRaw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
  if (FRaw->open_buffer(FData.data(), FData.size()) != LIBRAW_SUCCESS) return false;
  const libraw_data_t& d = FRaw->imgdata;
  Make = Text(d.idata.make, sizeof d.idata.make);
  Model = Text(d.idata.model, sizeof d.idata.model);
  Width = d.sizes.width, Height = d.sizes.height;
  RawWidth = d.sizes.raw_width, RawHeight = d.sizes.raw_height;
  HasFilters = d.idata.filters != 0;
  IsFoveon = d.idata.is_foveon != 0;
  SuperCCD = FRaw->is_fuji_rotated() != 0;
  // Pixels wider than high are repeated along the row, higher than wide down the column.
  const double aspect = d.sizes.pixel_aspect;
  XMag = aspect > 1 ? static_cast<Integer>(std::lround(aspect)) : 1;
  YMag = aspect > 0 && aspect < 1 ? static_cast<Integer>(std::lround(1 / aspect)) : 1;
  return true;
}

bool TRawDecoder::Process(const TRawSettings& Settings, TIEIOProgressRec& Progress, TRawImage& Image) {
  if (!FRaw) return false;
  libraw_output_params_t& o = FRaw->imgdata.params;
  o.half_size = Settings.HalfSize;
  o.four_color_rgb = Settings.FourColorRGB;
  o.use_auto_wb = Settings.AutoWB;
  o.use_camera_wb = Settings.CameraWB;
  o.user_qual = 0;         // always the quick (bilinear) interpolation
  o.use_fuji_rotate = 0;   // SuperCCD images are turned by the reader, unstretched
  o.no_auto_bright = 1;
  TStageReports reports{&Progress};
  FRaw->set_progress_handler(&OnStage, &reports);
  FRaw->set_dataerror_handler(&OnDataError, &DataDamaged);
  if (FRaw->unpack() != LIBRAW_SUCCESS || DataDamaged || FRaw->dcraw_process() != LIBRAW_SUCCESS) return false;
  if (Settings.RedScale != 1 || Settings.BlueScale != 1) {
    // The multipliers the white balance chose are known only after a pass; the scaled ones
    // replace them for a second.
    float* pre = FRaw->imgdata.color.pre_mul;
    for (int c = 0; c < 4; ++c) o.user_mul[c] = pre[c];
    o.user_mul[0] = static_cast<float>(o.user_mul[0] * Settings.RedScale);
    o.user_mul[2] = static_cast<float>(o.user_mul[2] * Settings.BlueScale);
    o.use_auto_wb = o.use_camera_wb = 0;
    if (o.user_mul[0] <= 0 || FRaw->dcraw_process() != LIBRAW_SUCCESS) return false;
  }
  reports.Balanced();
  Progress.Report(85);
  const libraw_data_t& d = FRaw->imgdata;
  if (d.image == nullptr || d.sizes.iwidth < 1 || d.sizes.iheight < 1) return false;
  Image.Width = d.sizes.iwidth, Image.Height = d.sizes.iheight;
  Image.Pixels = d.image;
  Image.Interpolated = d.idata.filters != 0;
  return true;
}
