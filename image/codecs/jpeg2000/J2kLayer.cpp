// OpenJPEG behind the codec's calls.
#include "image/codecs/jpeg2000/J2kLayer.h"

#include <openjpeg.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>

namespace {

// OpenJPEG's stream callbacks over a TStream; the library never owns it.
OPJ_SIZE_T ReadBytes(void* Buffer, OPJ_SIZE_T Count, void* User) {
  const Integer n = static_cast<TStream*>(User)->Read(Buffer, static_cast<Integer>(std::min<OPJ_SIZE_T>(Count, 1 << 30)));
  return n > 0 ? static_cast<OPJ_SIZE_T>(n) : static_cast<OPJ_SIZE_T>(-1);
}
OPJ_SIZE_T WriteBytes(void* Buffer, OPJ_SIZE_T Count, void* User) {
  const Integer n = static_cast<TStream*>(User)->Write(Buffer, static_cast<Integer>(Count));
  return n == static_cast<Integer>(Count) ? Count : static_cast<OPJ_SIZE_T>(-1);
}
OPJ_OFF_T SkipBytes(OPJ_OFF_T Count, void* User) {
  TStream& s = *static_cast<TStream*>(User);
  s.SetPosition(s.Position() + Count);
  return Count;
}
OPJ_BOOL SeekTo(OPJ_OFF_T Position, void* User) {
  TStream& s = *static_cast<TStream*>(User);
  s.SetPosition(Position);
  return s.Position() == Position;
}
void Quiet(const char*, void*) {}

struct TCodecFree {
  void operator()(opj_codec_t* C) const { opj_destroy_codec(C); }
};
struct TStreamFree {
  void operator()(opj_stream_t* S) const { opj_stream_destroy(S); }
};
struct TImageFree {
  void operator()(opj_image_t* I) const { opj_image_destroy(I); }
};

// The stream seen from its position, which becomes OpenJPEG's offset 0.
// RanDry: the library asked for bytes past the stream's end, or said that the data end too soon.
struct TShiftedStream {
  TStream* Stream;
  Int64 Base;
  bool RanDry = false;
  // The library warned of data that are not the code stream's (NoteLostData).
  bool LostData = false;
  // A read refused because the flag was set: the library stops with an error of its own.
  const TIEAbortFlag* Aborting = nullptr;
  bool Stopped = false;
};
OPJ_SIZE_T ShiftedRead(void* B, OPJ_SIZE_T C, void* U) {
  auto* s = static_cast<TShiftedStream*>(U);
  if (IEAbortFlagIsSet(s->Aborting)) {
    s->Stopped = true;
    return static_cast<OPJ_SIZE_T>(-1);
  }
  const OPJ_SIZE_T n = ReadBytes(B, C, s->Stream);
  if (n == static_cast<OPJ_SIZE_T>(-1)) s->RanDry = true;
  return n;
}
OPJ_SIZE_T ShiftedWrite(void* B, OPJ_SIZE_T C, void* U) { return WriteBytes(B, C, static_cast<TShiftedStream*>(U)->Stream); }
OPJ_OFF_T ShiftedSkip(OPJ_OFF_T C, void* U) {
  auto* s = static_cast<TShiftedStream*>(U);
  if (s->Stream->Position() + C > s->Stream->Size()) s->RanDry = true;
  return SkipBytes(C, s->Stream);
}
OPJ_BOOL ShiftedSeek(OPJ_OFF_T P, void* U) {
  auto* s = static_cast<TShiftedStream*>(U);
  if (P + s->Base > s->Stream->Size()) s->RanDry = true;
  return SeekTo(P + s->Base, s->Stream);
}

// The library reads a tile's data of this size or more straight from the stream, and smaller reads
// (markers, headers, small tiles) through a buffer it fills this much at a time. Small, so that a
// cancel, seen at the next read, stops a stream of thousands of small tiles within a few of them
// and not once the library's default megabyte is decoded.
constexpr OPJ_SIZE_T ReadChunk = 1024;

std::unique_ptr<opj_stream_t, TStreamFree> MakeStream(TShiftedStream& Shifted, bool Input) {
  std::unique_ptr<opj_stream_t, TStreamFree> s(
      opj_stream_create(Input ? ReadChunk : OPJ_J2K_STREAM_CHUNK_SIZE, Input ? OPJ_TRUE : OPJ_FALSE));
  if (!s) return s;
  opj_stream_set_user_data(s.get(), &Shifted, nullptr);
  if (Input) {
    opj_stream_set_read_function(s.get(), ShiftedRead);
    opj_stream_set_user_data_length(s.get(), static_cast<OPJ_UINT64>(std::max<Int64>(Shifted.Stream->Size() - Shifted.Base, 0)));
  } else {
    opj_stream_set_write_function(s.get(), ShiftedWrite);
  }
  opj_stream_set_skip_function(s.get(), ShiftedSkip);
  opj_stream_set_seek_function(s.get(), ShiftedSeek);
  return s;
}

void Silence(opj_codec_t* Codec) {
  opj_set_info_handler(Codec, Quiet, nullptr);
  opj_set_warning_handler(Codec, Quiet, nullptr);
  opj_set_error_handler(Codec, Quiet, nullptr);
}

// The library's errors that say the data end before what it reads: its stream knows the data's
// length and stops there without asking for the missing bytes.
void NoteCutShort(const char* Message, void* User) {
  const std::string_view text(Message);
  for (const std::string_view cut : {"too short", "inconsistent with stream length", "bytes remaining"})
    if (text.find(cut) != std::string_view::npos) static_cast<TShiftedStream*>(User)->RanDry = true;
}

// The warnings after which the library goes on with data it did not decode: the tile parts gave
// out before the code stream's end marker (what follows the last one whole is not the stream:
// zeros, or bytes of another kind, and its tiles lack data), or a packet of a stream that marks
// its packets does not start with its marker (the library skips it).
void NoteLostData(const char* Message, void* User) {
  const std::string_view text(Message);
  for (const std::string_view lost : {"does not end with EOC", "Expected SOP marker"})
    if (text.find(lost) != std::string_view::npos) static_cast<TShiftedStream*>(User)->LostData = true;
}

}  // namespace

TJ2kDecodeResult J2kDecode(TStream& Stream, TJ2kFormat Format, TJ2kImage& Image, TJ2kSizeCheck SizeAllowed,
                           const TIEAbortFlag* Aborting) {
  TShiftedStream shifted{&Stream, Stream.Position()};
  shifted.Aborting = Aborting;
  std::unique_ptr<opj_codec_t, TCodecFree> codec(opj_create_decompress(Format == TJ2kFormat::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
  auto stream = MakeStream(shifted, true);
  using enum TJ2kDecodeResult;
  if (!codec || !stream) return Failed;
  Silence(codec.get());
  opj_set_error_handler(codec.get(), NoteCutShort, &shifted);
  opj_set_warning_handler(codec.get(), NoteLostData, &shifted);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  if (!opj_setup_decoder(codec.get(), &params)) return Failed;
  opj_image_t* raw = nullptr;
  const bool header = opj_read_header(stream.get(), codec.get(), &raw);
  std::unique_ptr<opj_image_t, TImageFree> image(raw);
  if (header && SizeAllowed &&
      !SizeAllowed(Int64(raw->x1) - raw->x0, Int64(raw->y1) - raw->y0, static_cast<Integer>(raw->numcomps)))
    return TooLarge;
  const bool whole =
      header && opj_decode(codec.get(), stream.get(), image.get()) && opj_end_decompress(codec.get(), stream.get());
  // A stopped read may also end the decoding as though the data had ended.
  if (shifted.Stopped) return Cancelled;
  if (!whole) return shifted.RanDry ? CutShort : Failed;
  if (shifted.LostData) return Damaged;

  // The planes stay in the library's image, which the result keeps alive.
  struct THeld {
    std::unique_ptr<opj_image_t, TImageFree> Image;
  };
  static_assert(sizeof(OPJ_INT32) == sizeof(Integer));
  auto held = std::make_shared<THeld>();
  held->Image = std::move(image);
  const opj_image_t* decoded = held->Image.get();
  Image = {};
  Image.Left = static_cast<Integer>(decoded->x0), Image.Top = static_cast<Integer>(decoded->y0);
  Image.Right = static_cast<Integer>(decoded->x1), Image.Bottom = static_cast<Integer>(decoded->y1);
  switch (decoded->color_space) {
    case OPJ_CLRSPC_GRAY: Image.ColorSpace = TJ2kColorSpace::Grey; break;
    case OPJ_CLRSPC_SRGB: Image.ColorSpace = TJ2kColorSpace::RGB; break;
    case OPJ_CLRSPC_SYCC: Image.ColorSpace = TJ2kColorSpace::YCbCr; break;
    case OPJ_CLRSPC_UNKNOWN:
    case OPJ_CLRSPC_UNSPECIFIED:
      Image.ColorSpace = decoded->numcomps == 1 || decoded->numcomps == 2   ? TJ2kColorSpace::Grey
                         : decoded->numcomps == 3 || decoded->numcomps == 4 ? TJ2kColorSpace::RGB
                                                                            : TJ2kColorSpace::Unknown;
      break;
    default: Image.ColorSpace = TJ2kColorSpace::Unknown;
  }
  for (OPJ_UINT32 i = 0; i < decoded->numcomps; ++i) {
    const opj_image_comp_t& c = decoded->comps[i];
    TJ2kComponent out;
    out.HStep = static_cast<Integer>(std::max<OPJ_UINT32>(c.dx, 1)), out.VStep = static_cast<Integer>(std::max<OPJ_UINT32>(c.dy, 1));
    out.Left = static_cast<Integer>(c.x0) * out.HStep, out.Top = static_cast<Integer>(c.y0) * out.VStep;
    out.Width = static_cast<Integer>(c.w), out.Height = static_cast<Integer>(c.h);
    out.Precision = static_cast<Integer>(c.prec), out.Signed = c.sgnd != 0;
    // The library puts the channel definition's type here: 1 opacity, 2 premultiplied opacity.
    out.Role = c.alpha == 0   ? TJ2kRole::Colour
               : c.alpha == 1 ? TJ2kRole::Opacity
               : c.alpha == 2 ? TJ2kRole::PremultipliedOpacity
                              : TJ2kRole::Other;
    // A component the library left without data would show zeros the file never held.
    if (!c.data) return Damaged;
    out.Samples = reinterpret_cast<const Integer*>(c.data);
    Image.Components.push_back(out);
  }
  Image.Storage = std::move(held);
  return Decoded;
}

bool J2kEncode(TStream& Stream, TJ2kFormat Format, const TJ2kImage& Image, const std::string& Options) {
  const OPJ_UINT32 n = static_cast<OPJ_UINT32>(Image.Components.size());
  if (n == 0) return false;
  std::vector<opj_image_cmptparm_t> parts(n);
  for (OPJ_UINT32 i = 0; i < n; ++i) {
    const TJ2kComponent& c = Image.Components[i];
    opj_image_cmptparm_t& p = parts[i];
    std::memset(&p, 0, sizeof p);
    p.dx = 1, p.dy = 1;
    p.w = static_cast<OPJ_UINT32>(c.Width), p.h = static_cast<OPJ_UINT32>(c.Height);
    p.prec = static_cast<OPJ_UINT32>(c.Precision), p.sgnd = 0;
  }
  const OPJ_COLOR_SPACE space = Image.ColorSpace == TJ2kColorSpace::Grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB;
  std::unique_ptr<opj_image_t, TImageFree> image(opj_image_create(n, parts.data(), space));
  if (!image) return false;
  image->x0 = 0, image->y0 = 0;
  image->x1 = parts[0].w, image->y1 = parts[0].h;
  for (OPJ_UINT32 i = 0; i < n; ++i) {
    if (Image.Components[i].Samples)
      std::copy_n(Image.Components[i].Samples, size_t(parts[i].w) * parts[i].h, image->comps[i].data);
    // The JP2 encoder writes a channel definition box for one marked component after the colours.
    if (Image.Components[i].Role != TJ2kRole::Colour) image->comps[i].alpha = 1;
  }

  opj_cparameters_t params;
  opj_set_default_encoder_parameters(&params);
  double rate = 1.0;
  std::istringstream words(Options);
  for (std::string word; words >> word;) {
    // With a dot whatever the locale's decimal separator (strtod would stop at it under a comma).
    if (word.rfind("rate=", 0) == 0) std::from_chars(word.data() + 5, word.data() + word.size(), rate);
    else if (word == "prg=lrcp") params.prog_order = OPJ_LRCP;
    else if (word == "prg=rlcp") params.prog_order = OPJ_RLCP;
  }
  params.tcp_numlayers = 1;
  params.cp_disto_alloc = 1;
  // The kept fraction r is a compression ratio of 1 / r; r of 1 or more (or none) is lossless.
  params.tcp_rates[0] = rate > 0 && rate < 1 ? static_cast<float>(1.0 / rate) : 0.0f;
  // Resolution levels the smaller side can hold.
  Integer levels = 1;
  for (OPJ_UINT32 side = std::min(parts[0].w, parts[0].h); side > 1 && levels < 6; side >>= 1) ++levels;
  params.numresolution = levels;

  std::unique_ptr<opj_codec_t, TCodecFree> codec(opj_create_compress(Format == TJ2kFormat::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
  TShiftedStream shifted{&Stream, Stream.Position()};
  auto stream = MakeStream(shifted, false);
  if (!codec || !stream) return false;
  Silence(codec.get());
  return opj_setup_encoder(codec.get(), &params, image.get()) && opj_start_compress(codec.get(), image.get(), stream.get()) &&
         opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
}
