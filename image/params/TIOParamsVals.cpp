/*
 * Keeps the parameters of one image file consistent through defaults, partial resets, deep copies
 * and linked setters. The constructor runs SetDefaults, which calls ResetEXIF; ResetInfo calls it
 * too when the leftovers of an earlier read must go. Plain values sit in two base structs, so one
 * struct assignment copies each group, while lists, thumbnail, profiles and annotations are
 * handled one by one. Resolution changes pass through SetDpiX and SetDpiY, which also tell the
 * owner, if there is one. Profiles and annotations are created when first asked for.
 */
#include "image/params/TIOParamsVals.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/metadata/TIEICC.h"
#include "image/model/metadata/TIEImagingAnnot.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

DEFINE_METACLASS(TIOParamsVals)

namespace {
constexpr TIERGBTriple White{255, 255, 255};
constexpr TIERGBTriple Black{0, 0, 0};
constexpr Byte APP1 = 0xE1;

template <typename T, std::size_t N>
T& ItemOf(std::array<T, N>& Items, Integer Index) {
  // Valid indexes run from 0 to N - 1: for the two ISO ratings, 1 passes, while -1 and 2 raise
  // EListError before an item is touched.
  if (Index < 0 || static_cast<std::size_t>(Index) >= N) throw EListError("List index out of bounds (%d)", {Index});
  return Items[Index];
}
template <typename T, std::size_t N>
const T& ItemOf(const std::array<T, N>& Items, Integer Index) {
  // Casting const away only shares the range check above; that overload writes nothing, and the
  // result is const again.
  return ItemOf(const_cast<std::array<T, N>&>(Items), Index);
}

// Resolutions come from files as reals: cut toward zero, and saturate rather than overflow.
Integer TruncResolution(double Value) {
  // NaN must be caught first: it fails both limit tests below and would reach the cast, whose
  // result is then undefined.
  if (std::isnan(Value)) return 0;
  const double t = std::trunc(Value);
  // Both limits are tested before the cast because converting an out-of-range double is undefined.
  // 72.9 gives 72, -72.9 gives -72, and infinity gives the largest Integer.
  if (t >= std::numeric_limits<Integer>::max()) return std::numeric_limits<Integer>::max();
  if (t <= std::numeric_limits<Integer>::min()) return std::numeric_limits<Integer>::min();
  return static_cast<Integer>(t);
}
}  // namespace

// SetDefaults calls back into Owner, so a non-nil Owner must be able to answer its interface while
// this set is still being constructed.
TIOParamsVals::TIOParamsVals(TIOParamsOwner* Owner) : OwnerIO(Owner) { SetDefaults(); }

// Defined here because the unique_ptr members need the complete types, which the header only
// forward-declares.
TIOParamsVals::~TIOParamsVals() = default;

// The order matters where a later step overrides an earlier one: ResetEXIF in step 9 undoes the
// EXIF values written by steps 2 and 5.
void TIOParamsVals::SetDefaults() {
  // 1. File identity
  FreeColorMap();
  FileName.clear();
  FileType = ioUnknown;
  BitsPerSample = 8;
  SamplesPerPixel = 3;
  NativePixelFormat = false;
  // 2. Size of the owner's platform bitmap and the default resolution (the view follows)
  if (OwnerIO) {
    Integer w = 0, h = 0;
    if (OwnerIO->GetPlatformBitmapSize(w, h)) {
      Width = w;
      Height = h;
    }
    SetDpiX(IEDefaultDpiX);
    SetDpiY(IEDefaultDpiY);
  }
  // 3.
  ImageIndex = 0;
  ImageCount = 0;
  GetExifThumbnail = false;
  // 4. GIF
  GIF_Version = "GIF89a";
  // Also resets the DCX, ICO and CUR indexes, which have no line of their own here.
  SetImageIndex(0);
  GIF_XPos = 0;
  GIF_YPos = 0;
  GIF_DelayTime = 0;
  GIF_FlagTranspColor = false;
  GIF_TranspColor = Black;
  GIF_Interlaced = false;
  GIF_WinWidth = 0;
  GIF_WinHeight = 0;
  GIF_Background = Black;
  GIF_Ratio = 0;
  GIF_ImageCount = 0;
  // The coder pointers are copied now, so a codec installed later does not reach this set until
  // its defaults are set again.
  GIF_LZWDecompress = IEDefGIFLZWDecompress;
  GIF_LZWCompress = IEDefGIFLZWCompress;
  GIF_Comments.Clear();
  GIF_Action = 2;
  // 5. TIFF
  TIFF_Compression = 0;
  TIFF_ImageIndex = 0;
  TIFF_SubIndex = -1;
  TIFF_Photometric = 2;
  TIFF_PlanarConfig = 1;
  TIFF_XPos = 0;
  TIFF_YPos = 0;
  TIFF_DocumentName.clear();
  TIFF_ImageDescription.clear();
  TIFF_PageName.clear();
  TIFF_PageNumber = -1;
  TIFF_PageCount = -1;
  TIFF_ApplyOrientation = false;
  TIFF_JPEGQuality = 80;
  TIFF_JPEGColorSpace = 2;
  TIFF_ZIPCompression = 1;
  TIFF_ImageCount = 0;
  TIFF_FillOrder = 1;
  TIFF_ByteOrder = 1;
  TIFF_Orientation = 1;
  EXIF_Orientation = 1;
  TIFF_LZWDecompress = IEDefTIFFLZWDecompress;
  TIFF_LZWCompress = IEDefTIFFLZWCompress;
  // 6. JPEG
  JPEG_ColorSpace = 2;
  JPEG_Quality = 80;
  JPEG_DCTMethod = 0;
  JPEG_OptimizeCoding = false;
  JPEG_Smoothing = 0;
  JPEG_Progressive = false;
  JPEG_Scale = 1;
  JPEG_ScaleUsed = 1;
  JPEG_WarningTotal = 0;
  JPEG_WarningCode = 0;
  JPEG_OriginalWidth = 0;
  JPEG_OriginalHeight = 0;
  JPEG_ApplyOrientation = false;
  JPEG_Markers.Clear();
  // Clears the JPEG copy of the flag as well; the RAW one is separate and is reset in step 11.
  SetGetExifThumbnail(false);
  // 7. JPEG 2000, BMP, PCX, ICO, CUR
  JP2_ColorSpace = 1;
  JP2_Rate = 1.0;
  JP2_ProgressionOrder = 0;
  BMP_HeaderVersion = 1;
  BMP_Compression = 0;
  BMP_UseAlpha = false;
  PCX_Version = 5;
  PCX_RLE = true;
  ICO_BackgroundColor = White;
  // One 64 by 64 entry remains, with bit count 8; the zero width in the second entry ends the
  // list.
  ICO_ImageSizes.fill(TIEICOImageSize{});
  ICO_ImageSizes[0] = TIEICOImageSize{64, 64};
  ICO_ImageBitCounts.fill(0);
  ICO_ImageBitCounts[0] = 8;
  CUR_HotSpotX = 0;
  CUR_HotSpotY = 0;
  CUR_BackgroundColor = White;
  // 8. PNG, PSD, TGA, AVI, IPTC, PNM
  PNG_Interlaced = false;
  PNG_Background = Black;
  PNG_Filter = 0;
  PNG_CompressionLevel = 5;
  PNG_TextKeys.Clear();
  PNG_TextValues.Clear();
  PSD_LoadLayers = false;
  PSD_ReplaceLayers = true;
  TGA_OriginX = 0;
  TGA_OriginY = 0;
  TGA_Compressed = true;
  TGA_ImageID.clear();
  TGA_Author.clear();
  // Read from the clock, so sets given their defaults on different days differ in this field.
  TGA_Date = Date();
  TGA_JobName.clear();
  TGA_KeyColor = Black;
  TGA_AspectRatio = 1.0;
  TGA_Gamma = 2.2;
  TGA_Grayscale = false;
  AVI_FrameCount = 0;
  AVI_FrameDelay = 0;
  IPTC_Info.Clear();
  PNM_Comments.Clear();
  // 9. EXIF (so the orientation and the EXIF resolution end at 0)
  ResetEXIF();
  // 10. PostScript, PDF; annotations and profiles go
  PS_PageWidth = 595;
  PS_PageHeight = 842;
  PS_Compression = 1;
  PS_Title = "No Title";
  PDF_PageWidth = 595;
  PDF_PageHeight = 842;
  PDF_Compression = 2;
  PDF_Title.clear();
  PDF_Author.clear();
  PDF_Subject.clear();
  PDF_Keywords.clear();
  PDF_Creator.clear();
  PDF_Producer.clear();
  // Pointers handed out earlier by the getters dangle from here on. The next GetOutputICCProfile
  // starts again from sRGB.
  FImagingAnnot.reset();
  FInputICCProfile.reset();
  FOutputICCProfile.reset();
  FDefaultICCProfile.reset();
  // 11. Camera RAW and raw pixel data
  RAW_HalfSize = false;
  RAW_Gamma = 0.6;
  RAW_Brightness = 1.0;
  RAW_RedScale = 1.0;
  RAW_BlueScale = 1.0;
  RAW_QuickInterpolate = true;
  RAW_AutoWB = false;
  RAW_CameraWB = false;
  RAW_FourColorRGB = false;
  RAW_Camera.clear();
  RAW_GetExifThumbnail = false;
  RAW_AutoAdjustColors = false;
  RAWDATA_BGROrder = false;
  RAWDATA_Planar = 0;
  RAWDATA_RowAlign = 8;
  RAWDATA_HeaderSize = 0;
  XMP_Info.clear();
}

void TIOParamsVals::ResetEXIF() {
  // A fresh struct brings back the member initialisers, so fields whose absent value is -1 return
  // to -1 and not 0. EXIF_Orientation becomes 0 while TIFF_Orientation keeps its value.
  static_cast<TIOExifFields&>(*this) = TIOExifFields{};
  EXIF_Thumbnail.reset();
  EXIF_MakerNote.Clear();
  for (Integer i = 0; i < JPEG_Markers.Count(); ++i) {
    // XMP blocks use APP1 as well, so the type alone does not decide; the length test makes sure
    // there are four bytes to compare.
    if (JPEG_Markers.GetMarkerType(i) != APP1 || JPEG_Markers.GetMarkerLength(i) < 4) continue;
    if (std::memcmp(JPEG_Markers.GetMarkerData(i), "Exif", 4) == 0) {
      JPEG_Markers.DeleteMarker(i);
      // Stopping here also avoids stepping over the marker that would move into the freed index.
      break;
    }
  }
}

void TIOParamsVals::ResetInfo() {
  IPTC_Info.Clear();
  FImagingAnnot.reset();
  JPEG_Markers.Clear();
  // The marker list is already empty, so this call only resets the values, the thumbnail and the
  // maker note. DpiX and DpiY stay, although the EXIF resolution drops to 0.
  ResetEXIF();
  GIF_Comments.Clear();
  PNG_TextKeys.Clear();
  PNG_TextValues.Clear();
  TIFF_DocumentName.clear();
  TIFF_ImageDescription.clear();
  TIFF_PageName.clear();
  TGA_ImageID.clear();
  TGA_Author.clear();
  TGA_JobName.clear();
  PNM_Comments.Clear();
  XMP_Info.clear();
  // The output and default profiles are kept, being choices rather than something read from the
  // file.
  FInputICCProfile.reset();
}

namespace {
// Deep copy of an optional holder: made when Source has one, dropped when it has none.
template <typename T, typename Make>
void AssignOptional(std::unique_ptr<T>& Dest, const T* Source, Make make) {
  if (!Source) {
    Dest.reset();
    return;
  }
  // An existing holder is reused, so pointers to it stay valid through a copy; they end only when
  // Source has none.
  if (!Dest) Dest = make();
  Dest->Assign(Source);
}
}  // namespace

void TIOParamsVals::Assign(const TIOParamsVals& Source) {
  if (&Source == this) return;
  // The setters first, so that the view follows; the plain copy below then brings the exact EXIF
  // resolution, which the setters would have rounded.
  SetDpiX(Source.DpiX);
  SetDpiY(Source.DpiY);
  // Strings and the colour map are copied by value, the LZW coders as function pointers. OwnerIO
  // lies outside both structs and so keeps pointing at this set's own component.
  static_cast<TIOParamsFields&>(*this) = Source;
  static_cast<TIOExifFields&>(*this) = Source;

  GIF_Comments.Assign(const_cast<TStringList*>(&Source.GIF_Comments));
  PNG_TextKeys.Assign(const_cast<TStringList*>(&Source.PNG_TextKeys));
  PNG_TextValues.Assign(const_cast<TStringList*>(&Source.PNG_TextValues));
  PNM_Comments.Assign(const_cast<TStringList*>(&Source.PNM_Comments));
  JPEG_Markers.Assign(&Source.JPEG_Markers);
  IPTC_Info.Assign(&Source.IPTC_Info);

  // New annotations get this set as parent, not the one they are copied from.
  AssignOptional(FImagingAnnot, Source.FImagingAnnot.get(), [this] { return std::make_unique<TIEImagingAnnot>(this); });
  const auto makeICC = [] { return std::make_unique<TIEICC>(); };
  AssignOptional(FInputICCProfile, Source.FInputICCProfile.get(), makeICC);
  AssignOptional(FOutputICCProfile, Source.FOutputICCProfile.get(), makeICC);
  AssignOptional(FDefaultICCProfile, Source.FDefaultICCProfile.get(), makeICC);

  // A thumbnail the Source lacks is dropped too: a stale one would be written with the next save.
  if (Source.EXIF_Thumbnail) {
    if (!EXIF_Thumbnail) EXIF_Thumbnail = std::make_unique<TIEBitmap>();
    EXIF_Thumbnail->Assign(*Source.EXIF_Thumbnail);
  } else {
    EXIF_Thumbnail.reset();
  }
  EXIF_MakerNote.Assign(Source.EXIF_MakerNote);
}

// Overwrites the EXIF resolution with the whole number; a caller with a fractional value uses
// SetXResolution.
void TIOParamsVals::SetDpiX(Integer Value) {
  DpiX = Value;
  EXIF_XResolution = Value;
  if (OwnerIO) OwnerIO->AttachedViewSetDpiX(Value);
}

void TIOParamsVals::SetDpiY(Integer Value) {
  DpiY = Value;
  EXIF_YResolution = Value;
  if (OwnerIO) OwnerIO->AttachedViewSetDpiY(Value);
}

void TIOParamsVals::SetXResolution(double Value) {
  SetDpiX(TruncResolution(Value));
  // Must follow SetDpiX, which has just stored the truncated value: for 72.5, DpiX and the view
  // get 72 and this field ends at 72.5.
  EXIF_XResolution = Value;
}

void TIOParamsVals::SetYResolution(double Value) {
  SetDpiY(TruncResolution(Value));
  EXIF_YResolution = Value;
}

// Writes the general index and its per-format copies together, so a codec finds the same image
// under either name. TIFF_SubIndex is not touched.
void TIOParamsVals::SetImageIndex(Integer Value) {
  ImageIndex = Value;
  TIFF_ImageIndex = Value;
  DCX_ImageIndex = Value;
  GIF_ImageIndex = Value;
  ICO_ImageIndex = Value;
  CUR_ImageIndex = Value;
}

// DCX, ICO and CUR have no count field of their own, unlike their indexes.
void TIOParamsVals::SetImageCount(Integer Value) {
  ImageCount = Value;
  TIFF_ImageCount = Value;
  AVI_FrameCount = Value;
  GIF_ImageCount = Value;
}

void TIOParamsVals::SetGetExifThumbnail(bool Value) {
  GetExifThumbnail = Value;
  JPEG_GetExifThumbnail = Value;
}

// Brings both orientations back together after ResetEXIF has set only the EXIF one to 0.
void TIOParamsVals::SetTIFF_Orientation(Integer Value) {
  TIFF_Orientation = Value;
  EXIF_Orientation = Value;
}

void TIOParamsVals::SetEXIF_Orientation(Integer Value) { SetTIFF_Orientation(Value); }

void TIOParamsVals::SetEXIF_ISOSpeedRatings(Integer Index, Integer Value) { ItemOf(EXIF_ISOSpeedRatings, Index) = Value; }
Integer TIOParamsVals::GetEXIF_ISOSpeedRatings(Integer Index) const { return ItemOf(EXIF_ISOSpeedRatings, Index); }
void TIOParamsVals::SetEXIF_WhitePoint(Integer Index, double Value) { ItemOf(EXIF_WhitePoint, Index) = Value; }
double TIOParamsVals::GetEXIF_WhitePoint(Integer Index) const { return ItemOf(EXIF_WhitePoint, Index); }
void TIOParamsVals::SetEXIF_PrimaryChromaticities(Integer Index, double Value) {
  ItemOf(EXIF_PrimaryChromaticities, Index) = Value;
}
double TIOParamsVals::GetEXIF_PrimaryChromaticities(Integer Index) const { return ItemOf(EXIF_PrimaryChromaticities, Index); }
void TIOParamsVals::SetEXIF_YCbCrCoefficients(Integer Index, double Value) { ItemOf(EXIF_YCbCrCoefficients, Index) = Value; }
double TIOParamsVals::GetEXIF_YCbCrCoefficients(Integer Index) const { return ItemOf(EXIF_YCbCrCoefficients, Index); }
void TIOParamsVals::SetEXIF_ReferenceBlackWhite(Integer Index, double Value) {
  ItemOf(EXIF_ReferenceBlackWhite, Index) = Value;
}
double TIOParamsVals::GetEXIF_ReferenceBlackWhite(Integer Index) const { return ItemOf(EXIF_ReferenceBlackWhite, Index); }

// Old entries are discarded, not kept. A count of 0 or less gives an empty map and nil. The
// pointer belongs to the set and ends with the next AllocColorMap, FreeColorMap or Assign into
// this set.
TIERGBTriple* TIOParamsVals::AllocColorMap(Integer Count) {
  if (Count < 0) Count = 0;
  ColorMap.assign(static_cast<std::size_t>(Count), TIERGBTriple{});
  ColorMapCount = Count;
  return ColorMap.empty() ? nullptr : ColorMap.data();
}

void TIOParamsVals::FreeColorMap() {
  ColorMap.clear();
  // clear alone would keep the capacity; this asks for the memory to be released.
  ColorMap.shrink_to_fit();
  ColorMapCount = 0;
}

// Asking creates the profile, so code that only wants to know whether one exists must use
// InputICCProfileIfAny.
TIEICC* TIOParamsVals::GetInputICCProfile() {
  if (!FInputICCProfile) FInputICCProfile = std::make_unique<TIEICC>();
  return FInputICCProfile.get();
}

TIEICC* TIOParamsVals::GetOutputICCProfile() {
  if (!FOutputICCProfile) {
    FOutputICCProfile = std::make_unique<TIEICC>();
    // Done only at creation, so later calls return the profile with whatever the caller has since
    // put in it.
    FOutputICCProfile->AssignSRGB();
  }
  return FOutputICCProfile.get();
}

TIEICC* TIOParamsVals::GetDefaultICCProfile() {
  if (!FDefaultICCProfile) FDefaultICCProfile = std::make_unique<TIEICC>();
  return FDefaultICCProfile.get();
}

TIEImagingAnnot* TIOParamsVals::GetImagingAnnot() {
  // The annotations receive this set's address, so they must not outlive it; owning them here
  // ensures that.
  if (!FImagingAnnot) FImagingAnnot = std::make_unique<TIEImagingAnnot>(this);
  return FImagingAnnot.get();
}
