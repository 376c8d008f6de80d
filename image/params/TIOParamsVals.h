#pragma once
// The parameters of one image file: what a reader found (size, samples, resolution, per-format
// header values, metadata) and what a writer is to produce (compression, quality, per-format
// options, metadata to embed). Each I/O component owns one; readers fill it, writers read it.
#include <array>
#include <memory>
#include <vector>

#include "image/params/IEFileFormatCode.h"
#include "image/params/IOSettings.h"
#include "image/params/TIOParamsOwner.h"
#include "image/model/core/IETypes.h"
#include "image/model/metadata/TIEIPTCInfoList.h"
#include "image/model/metadata/TIEMarkerList.h"
#include "image/model/metadata/TIETagsHandler.h"
#include "platform/rtl/StringList.h"

class TIEBitmap;
class TIEICC;
class TIEImagingAnnot;

// An icon image to write: its size (width 0 ends the list).
struct TIEICOImageSize {
  Integer Width = 0;
  Integer Height = 0;
  friend bool operator==(const TIEICOImageSize&, const TIEICOImageSize&) = default;
};

// The EXIF and GPS values. The initial values are the "absent" ones that ResetEXIF gives back.
struct TIOExifFields {
  bool EXIF_HasEXIFData = false;  // the JPEG save then writes an EXIF block
  AnsiString EXIF_ImageDescription;
  AnsiString EXIF_Make;
  AnsiString EXIF_Model;
  Integer EXIF_Orientation = 0;
  double EXIF_XResolution = 0;
  double EXIF_YResolution = 0;
  Integer EXIF_ResolutionUnit = 0;
  AnsiString EXIF_Software;
  AnsiString EXIF_Artist;
  AnsiString EXIF_DateTime;
  std::array<double, 2> EXIF_WhitePoint{};
  std::array<double, 6> EXIF_PrimaryChromaticities{};
  std::array<double, 3> EXIF_YCbCrCoefficients{};
  Integer EXIF_YCbCrPositioning = 0;
  std::array<double, 6> EXIF_ReferenceBlackWhite{};
  AnsiString EXIF_Copyright;
  double EXIF_ExposureTime = 0;
  double EXIF_FNumber = 0;
  Integer EXIF_ExposureProgram = 0;
  std::array<Integer, 2> EXIF_ISOSpeedRatings{};
  AnsiString EXIF_ExifVersion;
  AnsiString EXIF_DateTimeOriginal;
  AnsiString EXIF_DateTimeDigitized;
  double EXIF_CompressedBitsPerPixel = 0;
  double EXIF_ShutterSpeedValue = 0;
  double EXIF_ApertureValue = 0;
  double EXIF_BrightnessValue = 0;
  double EXIF_ExposureBiasValue = 0;
  double EXIF_MaxApertureValue = 0;
  double EXIF_SubjectDistance = 0;
  Integer EXIF_MeteringMode = 0;
  Integer EXIF_LightSource = 0;
  Integer EXIF_Flash = 0;
  double EXIF_FocalLength = 0;
  AnsiString EXIF_SubsecTime;
  AnsiString EXIF_SubsecTimeOriginal;
  AnsiString EXIF_SubsecTimeDigitized;
  AnsiString EXIF_FlashPixVersion;
  Integer EXIF_ColorSpace = 0;
  Integer EXIF_ExifImageWidth = 0;
  Integer EXIF_ExifImageHeight = 0;
  AnsiString EXIF_RelatedSoundFile;
  double EXIF_FocalPlaneXResolution = 0;
  double EXIF_FocalPlaneYResolution = 0;
  Integer EXIF_FocalPlaneResolutionUnit = 0;
  double EXIF_ExposureIndex = 0;
  Integer EXIF_SensingMethod = 0;
  Integer EXIF_FileSource = 0;
  Integer EXIF_SceneType = 0;
  AnsiString EXIF_UserComment;
  AnsiString EXIF_UserCommentCode;  // written with EXIF_UserComment as one tag
  WideString EXIF_XPTitle;
  WideString EXIF_XPComment;
  WideString EXIF_XPAuthor;
  WideString EXIF_XPKeywords;
  WideString EXIF_XPSubject;
  // -1: absent, not written.
  Integer EXIF_ExposureMode = -1;
  Integer EXIF_WhiteBalance = -1;
  double EXIF_DigitalZoomRatio = -1.0;
  Integer EXIF_FocalLengthIn35mmFilm = -1;
  Integer EXIF_SceneCaptureType = -1;
  Integer EXIF_GainControl = -1;
  Integer EXIF_Contrast = -1;
  Integer EXIF_Saturation = -1;
  Integer EXIF_Sharpness = -1;
  Integer EXIF_SubjectDistanceRange = -1;
  AnsiString EXIF_ImageUniqueID;
  // GPS; a non-empty version makes the writers emit a GPS directory.
  AnsiString EXIF_GPSVersionID;
  AnsiString EXIF_GPSLatitudeRef;
  double EXIF_GPSLatitudeDegrees = 0;
  double EXIF_GPSLatitudeMinutes = 0;
  double EXIF_GPSLatitudeSeconds = 0;
  AnsiString EXIF_GPSLongitudeRef;
  double EXIF_GPSLongitudeDegrees = 0;
  double EXIF_GPSLongitudeMinutes = 0;
  double EXIF_GPSLongitudeSeconds = 0;
  AnsiString EXIF_GPSAltitudeRef;
  double EXIF_GPSAltitude = 0;
  double EXIF_GPSTimeStampHour = 0;
  double EXIF_GPSTimeStampMinute = 0;
  double EXIF_GPSTimeStampSecond = 0;
  AnsiString EXIF_GPSSatellites;
  AnsiString EXIF_GPSStatus;
  AnsiString EXIF_GPSMeasureMode;
  double EXIF_GPSDOP = 0;
  AnsiString EXIF_GPSSpeedRef;
  double EXIF_GPSSpeed = 0;
  AnsiString EXIF_GPSTrackRef;
  double EXIF_GPSTrack = 0;
  AnsiString EXIF_GPSImgDirectionRef;
  double EXIF_GPSImgDirection = 0;
  AnsiString EXIF_GPSMapDatum;
  AnsiString EXIF_GPSDestLatitudeRef;
  double EXIF_GPSDestLatitudeDegrees = 0;
  double EXIF_GPSDestLatitudeMinutes = 0;
  double EXIF_GPSDestLatitudeSeconds = 0;
  AnsiString EXIF_GPSDestLongitudeRef;
  double EXIF_GPSDestLongitudeDegrees = 0;
  double EXIF_GPSDestLongitudeMinutes = 0;
  double EXIF_GPSDestLongitudeSeconds = 0;
  AnsiString EXIF_GPSDestBearingRef;
  double EXIF_GPSDestBearing = 0;
  AnsiString EXIF_GPSDestDistanceRef;
  double EXIF_GPSDestDistance = 0;
  AnsiString EXIF_GPSDateStamp;

  friend bool operator==(const TIOExifFields&, const TIOExifFields&) = default;
};

// Every other plain value of the parameter set, grouped as declared. SetDefaults gives the defaults.
struct TIOParamsFields {
  // General
  Integer BitsPerSample = 0;
  AnsiString FileName;
  Integer SamplesPerPixel = 0;
  Integer Width = 0;
  Integer Height = 0;
  Integer DpiX = 0;  // set through SetDpiX / SetDpiY so that the attached view follows
  Integer DpiY = 0;
  TIEFileFormatCode FileType = ioUnknown;
  Integer ImageIndex = 0;
  Integer ImageCount = 0;
  bool GetExifThumbnail = false;
  // TIFF
  Byte TIFF_Compression = 0;
  Integer TIFF_ImageIndex = 0;
  Integer TIFF_SubIndex = 0;
  Byte TIFF_Photometric = 0;
  Integer TIFF_PlanarConfig = 0;
  Integer TIFF_XPos = 0;
  Integer TIFF_YPos = 0;
  AnsiString TIFF_DocumentName;
  AnsiString TIFF_ImageDescription;
  AnsiString TIFF_PageName;
  Integer TIFF_PageNumber = 0;
  Integer TIFF_PageCount = 0;
  Integer TIFF_Orientation = 0;  // kept equal to EXIF_Orientation by both setters
  TTIFFLZWDecompressFunc TIFF_LZWDecompress = nullptr;
  TTIFFLZWCompressFunc TIFF_LZWCompress = nullptr;
  bool TIFF_ApplyOrientation = false;
  Integer TIFF_JPEGQuality = 0;
  Byte TIFF_JPEGColorSpace = 0;
  Integer TIFF_ZIPCompression = 0;
  Integer TIFF_ImageCount = 0;
  Integer TIFF_FillOrder = 0;
  Byte TIFF_ByteOrder = 0;
  // Other multi-image formats
  Integer DCX_ImageIndex = 0;
  Integer ICO_ImageIndex = 0;
  Integer CUR_ImageIndex = 0;
  // GIF
  AnsiString GIF_Version;
  Integer GIF_ImageIndex = 0;
  Integer GIF_XPos = 0;
  Integer GIF_YPos = 0;
  Integer GIF_DelayTime = 0;
  bool GIF_FlagTranspColor = false;
  TIERGBTriple GIF_TranspColor;
  bool GIF_Interlaced = false;
  Integer GIF_WinWidth = 0;
  Integer GIF_WinHeight = 0;
  TIERGBTriple GIF_Background;
  Integer GIF_Ratio = 0;
  Byte GIF_Action = 0;
  TGIFLZWDecompressFunc GIF_LZWDecompress = nullptr;
  TGIFLZWCompressFunc GIF_LZWCompress = nullptr;
  Integer GIF_ImageCount = 0;
  // JPEG
  Byte JPEG_ColorSpace = 0;
  Integer JPEG_Quality = 0;
  Byte JPEG_DCTMethod = 0;
  bool JPEG_OptimizeCoding = false;
  Integer JPEG_Smoothing = 0;
  bool JPEG_Progressive = false;
  Byte JPEG_Scale = 0;
  Integer JPEG_ScaleUsed = 0;
  Integer JPEG_WarningTotal = 0;
  Integer JPEG_WarningCode = 0;
  Integer JPEG_OriginalWidth = 0;
  Integer JPEG_OriginalHeight = 0;
  bool JPEG_ApplyOrientation = false;
  bool JPEG_GetExifThumbnail = false;
  // JPEG 2000
  Byte JP2_ColorSpace = 0;
  double JP2_Rate = 0;
  Byte JP2_ProgressionOrder = 0;
  // PCX and BMP
  Integer PCX_Version = 0;
  bool PCX_RLE = false;
  Byte BMP_HeaderVersion = 0;
  Byte BMP_Compression = 0;
  bool BMP_UseAlpha = false;
  // ICO and CUR
  TIERGBTriple ICO_BackgroundColor;
  std::array<TIEICOImageSize, 16> ICO_ImageSizes{};
  std::array<Integer, 16> ICO_ImageBitCounts{};
  Integer CUR_HotSpotX = 0;
  Integer CUR_HotSpotY = 0;
  TIERGBTriple CUR_BackgroundColor;
  // PNG
  bool PNG_Interlaced = false;
  TIERGBTriple PNG_Background;
  Byte PNG_Filter = 0;
  Integer PNG_CompressionLevel = 0;
  // PSD
  bool PSD_LoadLayers = false;
  bool PSD_ReplaceLayers = false;
  // TGA
  Integer TGA_OriginX = 0;
  Integer TGA_OriginY = 0;
  bool TGA_Compressed = false;
  AnsiString TGA_ImageID;
  AnsiString TGA_Author;
  TDateTime TGA_Date = 0;
  AnsiString TGA_JobName;
  TIERGBTriple TGA_KeyColor;
  double TGA_AspectRatio = 0;
  double TGA_Gamma = 0;
  bool TGA_Grayscale = false;
  // AVI
  Integer AVI_FrameCount = 0;
  Integer AVI_FrameDelay = 0;
  // PostScript and PDF
  Integer PS_PageWidth = 0;
  Integer PS_PageHeight = 0;
  Byte PS_Compression = 0;
  AnsiString PS_Title;
  Integer PDF_PageWidth = 0;
  Integer PDF_PageHeight = 0;
  Byte PDF_Compression = 0;
  AnsiString PDF_Title;
  AnsiString PDF_Author;
  AnsiString PDF_Subject;
  AnsiString PDF_Keywords;
  AnsiString PDF_Creator;
  AnsiString PDF_Producer;
  // Camera RAW
  bool RAW_HalfSize = false;
  double RAW_Gamma = 0;
  double RAW_Brightness = 0;
  double RAW_RedScale = 0;
  double RAW_BlueScale = 0;
  bool RAW_QuickInterpolate = false;
  bool RAW_AutoWB = false;
  bool RAW_CameraWB = false;
  bool RAW_FourColorRGB = false;
  AnsiString RAW_Camera;
  bool RAW_GetExifThumbnail = false;
  bool RAW_AutoAdjustColors = false;
  // Headerless raw pixel data
  bool RAWDATA_BGROrder = false;
  Byte RAWDATA_Planar = 0;
  Integer RAWDATA_RowAlign = 0;
  Integer RAWDATA_HeaderSize = 0;
  // Others
  AnsiString XMP_Info;
  bool NativePixelFormat = false;  // keep the file's pixel format instead of converting to ie24RGB
  // Palette of the last palette file read; empty when none. ColorMapCount is its entry count.
  std::vector<TIERGBTriple> ColorMap;
  Integer ColorMapCount = 0;

  friend bool operator==(const TIOParamsFields&, const TIOParamsFields&) = default;
};

class TIOParamsVals : public TObject, public TIOParamsFields, public TIOExifFields {
  DECLARE_METACLASS(TIOParamsVals, TObject)
 public:
  // Owner: the component that owns the set, or nil for a private set of a codec routine.
  explicit TIOParamsVals(TIOParamsOwner* Owner = nullptr);
  ~TIOParamsVals() override;
  TIOParamsVals(const TIOParamsVals&) = delete;
  TIOParamsVals& operator=(const TIOParamsVals&) = delete;

  TIOParamsOwner* OwnerIO = nullptr;  // not owned, never copied

  // Owned lists and the maker-note directory, always present.
  TStringList GIF_Comments;
  TIEMarkerList JPEG_Markers;
  TStringList PNG_TextKeys;
  TStringList PNG_TextValues;
  TIEIPTCInfoList IPTC_Info;
  TStringList PNM_Comments;
  TIETagsHandler EXIF_MakerNote;
  // EXIF thumbnail; nil when none.
  std::unique_ptr<TIEBitmap> EXIF_Thumbnail;

  void SetDefaults();
  // Clears what a read fills besides the values it overwrites (metadata, texts, markers, the input
  // profile), keeping the options chosen for writing.
  void ResetInfo();
  // Every EXIF and GPS value to absent, no thumbnail, empty maker note, and the first EXIF APP1
  // marker removed.
  void ResetEXIF();
  // Every field takes Source's value (not OwnerIO); the resolution goes through the setters.
  void Assign(const TIOParamsVals& Source);

  // Setters that keep fields together.
  void SetDpiX(Integer Value);
  void SetDpiY(Integer Value);
  void SetXResolution(double Value);
  void SetYResolution(double Value);
  void SetImageIndex(Integer Value);
  void SetImageCount(Integer Value);
  void SetGetExifThumbnail(bool Value);
  void SetRAW_GetExifThumbnail(bool Value) { RAW_GetExifThumbnail = Value; }
  void SetTIFF_Orientation(Integer Value);
  void SetEXIF_Orientation(Integer Value);
  // Items of the EXIF arrays; an index outside the array raises EListError.
  void SetEXIF_ISOSpeedRatings(Integer Index, Integer Value);
  Integer GetEXIF_ISOSpeedRatings(Integer Index) const;
  void SetEXIF_WhitePoint(Integer Index, double Value);
  double GetEXIF_WhitePoint(Integer Index) const;
  void SetEXIF_PrimaryChromaticities(Integer Index, double Value);
  double GetEXIF_PrimaryChromaticities(Integer Index) const;
  void SetEXIF_YCbCrCoefficients(Integer Index, double Value);
  double GetEXIF_YCbCrCoefficients(Integer Index) const;
  void SetEXIF_ReferenceBlackWhite(Integer Index, double Value);
  double GetEXIF_ReferenceBlackWhite(Integer Index) const;

  // Colour map of Count entries, zero-filled (ColorMapCount follows); FreeColorMap drops it.
  TIERGBTriple* AllocColorMap(Integer Count);
  void FreeColorMap();

  // Created on first request: the file's profile, the target profile (opened as the system sRGB
  // profile) and the profile used when a file has none.
  TIEICC* GetInputICCProfile();
  TIEICC* GetOutputICCProfile();
  TIEICC* GetDefaultICCProfile();
  // The profiles as they are, nil when not created.
  TIEICC* InputICCProfileIfAny() const { return FInputICCProfile.get(); }
  TIEICC* OutputICCProfileIfAny() const { return FOutputICCProfile.get(); }
  TIEICC* DefaultICCProfileIfAny() const { return FDefaultICCProfile.get(); }
  // TIFF imaging annotations, created on first request with this set as parent.
  TIEImagingAnnot* GetImagingAnnot();
  TIEImagingAnnot* ImagingAnnotIfAny() const { return FImagingAnnot.get(); }

 private:
  std::unique_ptr<TIEImagingAnnot> FImagingAnnot;
  std::unique_ptr<TIEICC> FInputICCProfile;
  std::unique_ptr<TIEICC> FOutputICCProfile;
  std::unique_ptr<TIEICC> FDefaultICCProfile;
};
