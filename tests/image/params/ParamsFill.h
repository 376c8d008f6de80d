/*
 * Changes the plain fields of a parameter set by passing each one through the Differ overload that
 * fits its type. The number and text overloads draw on one shared counter, so fields that start
 * out equal usually end up different, and a copy that mixes up two of them shows as well. The
 * fields are written directly and not through the setters, so values that the setters keep equal
 * drift apart here. Comment lists, markers, profiles, annotations, the thumbnail and the maker
 * note are left alone, and a test that needs them adds its own.
 */
#pragma once
// Gives every plain field of a parameter set a value that differs from the one it has, so that a
// copy that misses a field shows. One line per field of TIOParamsFields and TIOExifFields, in
// declaration order; the colour map is filled through AllocColorMap.
#include <string>

#include "image/params/TIOParamsVals.h"

namespace params_fill {
// Being inline, this is one counter for the whole program even when several sources include the
// header. Nothing here resets it, so the filled values depend on what ran before. Tests should
// compare a source with its copy and not expect fixed numbers.
inline int Serial = 0;

// With v = 8 and the counter at 0 the result is 1009. The results are meant to be different, not
// valid: a sample count or an orientation filled this way makes no sense to a codec. A v close to
// the top of the range would overflow.
inline Integer Differ(Integer v) { return v + 1000 + ++Serial; }
// Adds between 50 and 149 and wraps at 256, so the result can never equal v. With v = 200 and the
// counter moving to 7, the sum 257 becomes 1. The remainder keeps the added amount below a full
// turn of 256, which would give v back.
inline Byte Differ(Byte v) { return Byte(v + 50 + (++Serial % 100)); }
// The quarter leaves a fraction on whole-number defaults, so a value that passed through an
// integer on its way no longer compares equal. It is exact in binary, so it adds no rounding of
// its own. For v = -1 and the counter moving to 1 the result is 0.25.
inline double Differ(double v) { return v + 0.25 + ++Serial; }
// A flag has just one other value, so the counter is of no use here and is left as it is.
inline bool Differ(bool v) { return !v; }
// The result is longer than the input, so it differs for empty text too. "No Title" with the
// counter moving to 12 becomes "No Titlex12".
inline AnsiString Differ(const AnsiString& v) { return v + "x" + std::to_string(++Serial); }
// Adds two characters, of which the last runs from A to Z and repeats after 26 steps of the
// counter. The added length alone makes the result differ from v.
inline WideString Differ(const WideString& v) { return v + u"w" + char16_t(u'A' + (++Serial % 26)); }
// Each channel gets its own step, so equal channels come out unequal and a swap of two of them
// shows. White, 255 in all three, wraps to 0, 1, 2. The counter plays no part, so two colours that
// start alike end alike.
inline TIERGBTriple Differ(const TIERGBTriple& v) {
  return TIERGBTriple{Byte(v.rgbtBlue + 1), Byte(v.rgbtGreen + 2), Byte(v.rgbtRed + 3)};
}
// The braces fix the order of the two calls, width first. A 64 x 64 entry with the counter at 9
// becomes 1074 x 1075, so exchanged sides are noticed.
inline TIEICOImageSize Differ(const TIEICOImageSize& v) { return {Differ(v.Width), Differ(v.Height)}; }
// Changes each element with a call of its own, so an array of equal numbers ends up with different
// ones and a copy that stops early or shifts an item is seen. Overloads for plain number elements
// have to be declared above this template, because its body finds just the ones already visible at
// this point.
template <typename T, std::size_t N>
std::array<T, N> Differ(const std::array<T, N>& v) {
  std::array<T, N> out;
  for (std::size_t i = 0; i < N; ++i) out[i] = Differ(v[i]);
  return out;
}

// These four stubs are there for their addresses and do no coding. Their parameter lists have to
// match the hook types exactly, or the overloads below that return them do not compile. The
// parameter set's tests also install them as the library-wide hooks.
inline Byte* TiffDecode(const Byte*, Integer, Integer, TTiffLzwDecoder*&) { return nullptr; }
inline void TiffEncode(const Byte*, Integer, TStream&, TTiffLzwEncoder*&) {}
inline bool GifDecode(TStream&, Integer, Integer, bool, Byte*) { return false; }
inline void GifEncode(TStream&, Integer, Integer, bool, const Byte*, Integer) {}
// The argument just selects the overload; its value is ignored. The result differs from a null
// hook or a real codec, but a field that already holds the stub keeps it, so a second fill leaves
// the four hooks unchanged. The four hook types must stay distinct for these overloads to coexist.
inline TTIFFLZWDecompressFunc Differ(TTIFFLZWDecompressFunc) { return &TiffDecode; }
inline TTIFFLZWCompressFunc Differ(TTIFFLZWCompressFunc) { return &TiffEncode; }
inline TGIFLZWDecompressFunc Differ(TGIFLZWDecompressFunc) { return &GifDecode; }
inline TGIFLZWCompressFunc Differ(TGIFLZWCompressFunc) { return &GifEncode; }
}  // namespace params_fill

// Works in place on a set in any state. Tests use it in two ways: filled and then copied with
// Assign, or filled and then reset with SetDefaults. A new field in the parameter structures needs
// a line here; without one it keeps its default, and a copy or reset that forgets it would still
// compare equal.
inline void FillEveryPlainField(TIOParamsVals& p) {
  using namespace params_fill;
  p.BitsPerSample = Differ(p.BitsPerSample);
  p.FileName = Differ(p.FileName);
  p.SamplesPerPixel = Differ(p.SamplesPerPixel);
  p.Width = Differ(p.Width);
  p.Height = Differ(p.Height);
  // Written past SetDpiX and SetDpiY, so no attached view is told and the EXIF resolution does not
  // follow. A test that needs them in step has to call the setters afterwards.
  p.DpiX = Differ(p.DpiX);
  p.DpiY = Differ(p.DpiY);
  p.FileType = Differ(p.FileType);
  p.ImageIndex = Differ(p.ImageIndex);
  p.ImageCount = Differ(p.ImageCount);
  p.GetExifThumbnail = Differ(p.GetExifThumbnail);
  p.TIFF_Compression = Differ(p.TIFF_Compression);
  // SetImageIndex would give all the per-format indexes one number. Direct writes give each its
  // own, so an Assign that spread the common index over them last would be caught.
  p.TIFF_ImageIndex = Differ(p.TIFF_ImageIndex);
  p.TIFF_SubIndex = Differ(p.TIFF_SubIndex);
  p.TIFF_Photometric = Differ(p.TIFF_Photometric);
  p.TIFF_PlanarConfig = Differ(p.TIFF_PlanarConfig);
  p.TIFF_XPos = Differ(p.TIFF_XPos);
  p.TIFF_YPos = Differ(p.TIFF_YPos);
  p.TIFF_DocumentName = Differ(p.TIFF_DocumentName);
  p.TIFF_ImageDescription = Differ(p.TIFF_ImageDescription);
  p.TIFF_PageName = Differ(p.TIFF_PageName);
  p.TIFF_PageNumber = Differ(p.TIFF_PageNumber);
  p.TIFF_PageCount = Differ(p.TIFF_PageCount);
  // The orientation setters keep this field and EXIF_Orientation equal. Here they get different
  // numbers, so a copy that goes through a setter must still end with the exact value of each.
  p.TIFF_Orientation = Differ(p.TIFF_Orientation);
  p.TIFF_LZWDecompress = Differ(p.TIFF_LZWDecompress);
  p.TIFF_LZWCompress = Differ(p.TIFF_LZWCompress);
  p.TIFF_ApplyOrientation = Differ(p.TIFF_ApplyOrientation);
  p.TIFF_JPEGQuality = Differ(p.TIFF_JPEGQuality);
  p.TIFF_JPEGColorSpace = Differ(p.TIFF_JPEGColorSpace);
  p.TIFF_ZIPCompression = Differ(p.TIFF_ZIPCompression);
  p.TIFF_ImageCount = Differ(p.TIFF_ImageCount);
  p.TIFF_FillOrder = Differ(p.TIFF_FillOrder);
  p.TIFF_ByteOrder = Differ(p.TIFF_ByteOrder);
  p.DCX_ImageIndex = Differ(p.DCX_ImageIndex);
  p.ICO_ImageIndex = Differ(p.ICO_ImageIndex);
  p.CUR_ImageIndex = Differ(p.CUR_ImageIndex);
  p.GIF_Version = Differ(p.GIF_Version);
  p.GIF_ImageIndex = Differ(p.GIF_ImageIndex);
  p.GIF_XPos = Differ(p.GIF_XPos);
  p.GIF_YPos = Differ(p.GIF_YPos);
  p.GIF_DelayTime = Differ(p.GIF_DelayTime);
  p.GIF_FlagTranspColor = Differ(p.GIF_FlagTranspColor);
  p.GIF_TranspColor = Differ(p.GIF_TranspColor);
  p.GIF_Interlaced = Differ(p.GIF_Interlaced);
  p.GIF_WinWidth = Differ(p.GIF_WinWidth);
  p.GIF_WinHeight = Differ(p.GIF_WinHeight);
  p.GIF_Background = Differ(p.GIF_Background);
  p.GIF_Ratio = Differ(p.GIF_Ratio);
  p.GIF_Action = Differ(p.GIF_Action);
  p.GIF_LZWDecompress = Differ(p.GIF_LZWDecompress);
  p.GIF_LZWCompress = Differ(p.GIF_LZWCompress);
  p.GIF_ImageCount = Differ(p.GIF_ImageCount);
  p.JPEG_ColorSpace = Differ(p.JPEG_ColorSpace);
  p.JPEG_Quality = Differ(p.JPEG_Quality);
  p.JPEG_DCTMethod = Differ(p.JPEG_DCTMethod);
  p.JPEG_OptimizeCoding = Differ(p.JPEG_OptimizeCoding);
  p.JPEG_Smoothing = Differ(p.JPEG_Smoothing);
  p.JPEG_Progressive = Differ(p.JPEG_Progressive);
  // JPEG_Scale and JPEG_ScaleUsed both default to 1, and just the counter sets them apart, so a
  // copy that takes one for the other is seen.
  p.JPEG_Scale = Differ(p.JPEG_Scale);
  p.JPEG_ScaleUsed = Differ(p.JPEG_ScaleUsed);
  p.JPEG_WarningTotal = Differ(p.JPEG_WarningTotal);
  p.JPEG_WarningCode = Differ(p.JPEG_WarningCode);
  p.JPEG_OriginalWidth = Differ(p.JPEG_OriginalWidth);
  p.JPEG_OriginalHeight = Differ(p.JPEG_OriginalHeight);
  p.JPEG_ApplyOrientation = Differ(p.JPEG_ApplyOrientation);
  p.JPEG_GetExifThumbnail = Differ(p.JPEG_GetExifThumbnail);
  p.JP2_ColorSpace = Differ(p.JP2_ColorSpace);
  p.JP2_Rate = Differ(p.JP2_Rate);
  p.JP2_ProgressionOrder = Differ(p.JP2_ProgressionOrder);
  p.PCX_Version = Differ(p.PCX_Version);
  p.PCX_RLE = Differ(p.PCX_RLE);
  p.BMP_HeaderVersion = Differ(p.BMP_HeaderVersion);
  p.BMP_Compression = Differ(p.BMP_Compression);
  p.BMP_UseAlpha = Differ(p.BMP_UseAlpha);
  p.ICO_BackgroundColor = Differ(p.ICO_BackgroundColor);
  // The array overload also fills the slots that are 0 x 0 by default, so the whole table has to
  // be copied and not just the entries in use.
  p.ICO_ImageSizes = Differ(p.ICO_ImageSizes);
  p.ICO_ImageBitCounts = Differ(p.ICO_ImageBitCounts);
  p.CUR_HotSpotX = Differ(p.CUR_HotSpotX);
  p.CUR_HotSpotY = Differ(p.CUR_HotSpotY);
  p.CUR_BackgroundColor = Differ(p.CUR_BackgroundColor);
  p.PNG_Interlaced = Differ(p.PNG_Interlaced);
  p.PNG_Background = Differ(p.PNG_Background);
  p.PNG_Filter = Differ(p.PNG_Filter);
  p.PNG_CompressionLevel = Differ(p.PNG_CompressionLevel);
  p.PSD_LoadLayers = Differ(p.PSD_LoadLayers);
  p.PSD_ReplaceLayers = Differ(p.PSD_ReplaceLayers);
  p.TGA_OriginX = Differ(p.TGA_OriginX);
  p.TGA_OriginY = Differ(p.TGA_OriginY);
  p.TGA_Compressed = Differ(p.TGA_Compressed);
  p.TGA_ImageID = Differ(p.TGA_ImageID);
  p.TGA_Author = Differ(p.TGA_Author);
  p.TGA_Date = Differ(p.TGA_Date);
  p.TGA_JobName = Differ(p.TGA_JobName);
  p.TGA_KeyColor = Differ(p.TGA_KeyColor);
  p.TGA_AspectRatio = Differ(p.TGA_AspectRatio);
  p.TGA_Gamma = Differ(p.TGA_Gamma);
  p.TGA_Grayscale = Differ(p.TGA_Grayscale);
  p.AVI_FrameCount = Differ(p.AVI_FrameCount);
  p.AVI_FrameDelay = Differ(p.AVI_FrameDelay);
  p.PS_PageWidth = Differ(p.PS_PageWidth);
  p.PS_PageHeight = Differ(p.PS_PageHeight);
  p.PS_Compression = Differ(p.PS_Compression);
  p.PS_Title = Differ(p.PS_Title);
  p.PDF_PageWidth = Differ(p.PDF_PageWidth);
  p.PDF_PageHeight = Differ(p.PDF_PageHeight);
  p.PDF_Compression = Differ(p.PDF_Compression);
  p.PDF_Title = Differ(p.PDF_Title);
  p.PDF_Author = Differ(p.PDF_Author);
  p.PDF_Subject = Differ(p.PDF_Subject);
  p.PDF_Keywords = Differ(p.PDF_Keywords);
  p.PDF_Creator = Differ(p.PDF_Creator);
  p.PDF_Producer = Differ(p.PDF_Producer);
  p.RAW_HalfSize = Differ(p.RAW_HalfSize);
  p.RAW_Gamma = Differ(p.RAW_Gamma);
  p.RAW_Brightness = Differ(p.RAW_Brightness);
  p.RAW_RedScale = Differ(p.RAW_RedScale);
  p.RAW_BlueScale = Differ(p.RAW_BlueScale);
  p.RAW_QuickInterpolate = Differ(p.RAW_QuickInterpolate);
  p.RAW_AutoWB = Differ(p.RAW_AutoWB);
  p.RAW_CameraWB = Differ(p.RAW_CameraWB);
  p.RAW_FourColorRGB = Differ(p.RAW_FourColorRGB);
  p.RAW_Camera = Differ(p.RAW_Camera);
  p.RAW_GetExifThumbnail = Differ(p.RAW_GetExifThumbnail);
  p.RAW_AutoAdjustColors = Differ(p.RAW_AutoAdjustColors);
  p.RAWDATA_BGROrder = Differ(p.RAWDATA_BGROrder);
  p.RAWDATA_Planar = Differ(p.RAWDATA_Planar);
  p.RAWDATA_RowAlign = Differ(p.RAWDATA_RowAlign);
  p.RAWDATA_HeaderSize = Differ(p.RAWDATA_HeaderSize);
  p.XMP_Info = Differ(p.XMP_Info);
  p.NativePixelFormat = Differ(p.NativePixelFormat);
  p.EXIF_HasEXIFData = Differ(p.EXIF_HasEXIFData);
  p.EXIF_ImageDescription = Differ(p.EXIF_ImageDescription);
  p.EXIF_Make = Differ(p.EXIF_Make);
  p.EXIF_Model = Differ(p.EXIF_Model);
  p.EXIF_Orientation = Differ(p.EXIF_Orientation);
  p.EXIF_XResolution = Differ(p.EXIF_XResolution);
  p.EXIF_YResolution = Differ(p.EXIF_YResolution);
  p.EXIF_ResolutionUnit = Differ(p.EXIF_ResolutionUnit);
  p.EXIF_Software = Differ(p.EXIF_Software);
  p.EXIF_Artist = Differ(p.EXIF_Artist);
  p.EXIF_DateTime = Differ(p.EXIF_DateTime);
  p.EXIF_WhitePoint = Differ(p.EXIF_WhitePoint);
  p.EXIF_PrimaryChromaticities = Differ(p.EXIF_PrimaryChromaticities);
  p.EXIF_YCbCrCoefficients = Differ(p.EXIF_YCbCrCoefficients);
  p.EXIF_YCbCrPositioning = Differ(p.EXIF_YCbCrPositioning);
  p.EXIF_ReferenceBlackWhite = Differ(p.EXIF_ReferenceBlackWhite);
  p.EXIF_Copyright = Differ(p.EXIF_Copyright);
  p.EXIF_ExposureTime = Differ(p.EXIF_ExposureTime);
  p.EXIF_FNumber = Differ(p.EXIF_FNumber);
  p.EXIF_ExposureProgram = Differ(p.EXIF_ExposureProgram);
  p.EXIF_ISOSpeedRatings = Differ(p.EXIF_ISOSpeedRatings);
  p.EXIF_ExifVersion = Differ(p.EXIF_ExifVersion);
  p.EXIF_DateTimeOriginal = Differ(p.EXIF_DateTimeOriginal);
  p.EXIF_DateTimeDigitized = Differ(p.EXIF_DateTimeDigitized);
  p.EXIF_CompressedBitsPerPixel = Differ(p.EXIF_CompressedBitsPerPixel);
  p.EXIF_ShutterSpeedValue = Differ(p.EXIF_ShutterSpeedValue);
  p.EXIF_ApertureValue = Differ(p.EXIF_ApertureValue);
  p.EXIF_BrightnessValue = Differ(p.EXIF_BrightnessValue);
  p.EXIF_ExposureBiasValue = Differ(p.EXIF_ExposureBiasValue);
  p.EXIF_MaxApertureValue = Differ(p.EXIF_MaxApertureValue);
  p.EXIF_SubjectDistance = Differ(p.EXIF_SubjectDistance);
  p.EXIF_MeteringMode = Differ(p.EXIF_MeteringMode);
  p.EXIF_LightSource = Differ(p.EXIF_LightSource);
  p.EXIF_Flash = Differ(p.EXIF_Flash);
  p.EXIF_FocalLength = Differ(p.EXIF_FocalLength);
  p.EXIF_SubsecTime = Differ(p.EXIF_SubsecTime);
  p.EXIF_SubsecTimeOriginal = Differ(p.EXIF_SubsecTimeOriginal);
  p.EXIF_SubsecTimeDigitized = Differ(p.EXIF_SubsecTimeDigitized);
  p.EXIF_FlashPixVersion = Differ(p.EXIF_FlashPixVersion);
  p.EXIF_ColorSpace = Differ(p.EXIF_ColorSpace);
  p.EXIF_ExifImageWidth = Differ(p.EXIF_ExifImageWidth);
  p.EXIF_ExifImageHeight = Differ(p.EXIF_ExifImageHeight);
  p.EXIF_RelatedSoundFile = Differ(p.EXIF_RelatedSoundFile);
  p.EXIF_FocalPlaneXResolution = Differ(p.EXIF_FocalPlaneXResolution);
  p.EXIF_FocalPlaneYResolution = Differ(p.EXIF_FocalPlaneYResolution);
  p.EXIF_FocalPlaneResolutionUnit = Differ(p.EXIF_FocalPlaneResolutionUnit);
  p.EXIF_ExposureIndex = Differ(p.EXIF_ExposureIndex);
  p.EXIF_SensingMethod = Differ(p.EXIF_SensingMethod);
  p.EXIF_FileSource = Differ(p.EXIF_FileSource);
  p.EXIF_SceneType = Differ(p.EXIF_SceneType);
  p.EXIF_UserComment = Differ(p.EXIF_UserComment);
  p.EXIF_UserCommentCode = Differ(p.EXIF_UserCommentCode);
  p.EXIF_XPTitle = Differ(p.EXIF_XPTitle);
  p.EXIF_XPComment = Differ(p.EXIF_XPComment);
  p.EXIF_XPAuthor = Differ(p.EXIF_XPAuthor);
  p.EXIF_XPKeywords = Differ(p.EXIF_XPKeywords);
  p.EXIF_XPSubject = Differ(p.EXIF_XPSubject);
  // The default is -1 and not 0. Adding 1000 and the counter moves the field past both, so losing
  // it to either value shows.
  p.EXIF_ExposureMode = Differ(p.EXIF_ExposureMode);
  p.EXIF_WhiteBalance = Differ(p.EXIF_WhiteBalance);
  p.EXIF_DigitalZoomRatio = Differ(p.EXIF_DigitalZoomRatio);
  p.EXIF_FocalLengthIn35mmFilm = Differ(p.EXIF_FocalLengthIn35mmFilm);
  p.EXIF_SceneCaptureType = Differ(p.EXIF_SceneCaptureType);
  p.EXIF_GainControl = Differ(p.EXIF_GainControl);
  p.EXIF_Contrast = Differ(p.EXIF_Contrast);
  p.EXIF_Saturation = Differ(p.EXIF_Saturation);
  p.EXIF_Sharpness = Differ(p.EXIF_Sharpness);
  p.EXIF_SubjectDistanceRange = Differ(p.EXIF_SubjectDistanceRange);
  p.EXIF_ImageUniqueID = Differ(p.EXIF_ImageUniqueID);
  p.EXIF_GPSVersionID = Differ(p.EXIF_GPSVersionID);
  p.EXIF_GPSLatitudeRef = Differ(p.EXIF_GPSLatitudeRef);
  p.EXIF_GPSLatitudeDegrees = Differ(p.EXIF_GPSLatitudeDegrees);
  p.EXIF_GPSLatitudeMinutes = Differ(p.EXIF_GPSLatitudeMinutes);
  p.EXIF_GPSLatitudeSeconds = Differ(p.EXIF_GPSLatitudeSeconds);
  p.EXIF_GPSLongitudeRef = Differ(p.EXIF_GPSLongitudeRef);
  p.EXIF_GPSLongitudeDegrees = Differ(p.EXIF_GPSLongitudeDegrees);
  p.EXIF_GPSLongitudeMinutes = Differ(p.EXIF_GPSLongitudeMinutes);
  p.EXIF_GPSLongitudeSeconds = Differ(p.EXIF_GPSLongitudeSeconds);
  p.EXIF_GPSAltitudeRef = Differ(p.EXIF_GPSAltitudeRef);
  p.EXIF_GPSAltitude = Differ(p.EXIF_GPSAltitude);
  p.EXIF_GPSTimeStampHour = Differ(p.EXIF_GPSTimeStampHour);
  p.EXIF_GPSTimeStampMinute = Differ(p.EXIF_GPSTimeStampMinute);
  p.EXIF_GPSTimeStampSecond = Differ(p.EXIF_GPSTimeStampSecond);
  p.EXIF_GPSSatellites = Differ(p.EXIF_GPSSatellites);
  p.EXIF_GPSStatus = Differ(p.EXIF_GPSStatus);
  p.EXIF_GPSMeasureMode = Differ(p.EXIF_GPSMeasureMode);
  p.EXIF_GPSDOP = Differ(p.EXIF_GPSDOP);
  p.EXIF_GPSSpeedRef = Differ(p.EXIF_GPSSpeedRef);
  p.EXIF_GPSSpeed = Differ(p.EXIF_GPSSpeed);
  p.EXIF_GPSTrackRef = Differ(p.EXIF_GPSTrackRef);
  p.EXIF_GPSTrack = Differ(p.EXIF_GPSTrack);
  p.EXIF_GPSImgDirectionRef = Differ(p.EXIF_GPSImgDirectionRef);
  p.EXIF_GPSImgDirection = Differ(p.EXIF_GPSImgDirection);
  p.EXIF_GPSMapDatum = Differ(p.EXIF_GPSMapDatum);
  p.EXIF_GPSDestLatitudeRef = Differ(p.EXIF_GPSDestLatitudeRef);
  p.EXIF_GPSDestLatitudeDegrees = Differ(p.EXIF_GPSDestLatitudeDegrees);
  p.EXIF_GPSDestLatitudeMinutes = Differ(p.EXIF_GPSDestLatitudeMinutes);
  p.EXIF_GPSDestLatitudeSeconds = Differ(p.EXIF_GPSDestLatitudeSeconds);
  p.EXIF_GPSDestLongitudeRef = Differ(p.EXIF_GPSDestLongitudeRef);
  p.EXIF_GPSDestLongitudeDegrees = Differ(p.EXIF_GPSDestLongitudeDegrees);
  p.EXIF_GPSDestLongitudeMinutes = Differ(p.EXIF_GPSDestLongitudeMinutes);
  p.EXIF_GPSDestLongitudeSeconds = Differ(p.EXIF_GPSDestLongitudeSeconds);
  p.EXIF_GPSDestBearingRef = Differ(p.EXIF_GPSDestBearingRef);
  p.EXIF_GPSDestBearing = Differ(p.EXIF_GPSDestBearing);
  p.EXIF_GPSDestDistanceRef = Differ(p.EXIF_GPSDestDistanceRef);
  p.EXIF_GPSDestDistance = Differ(p.EXIF_GPSDestDistance);
  p.EXIF_GPSDateStamp = Differ(p.EXIF_GPSDateStamp);
  // The block belongs to the set, so nothing is freed here. AllocColorMap also sets ColorMapCount,
  // which is why the count has no line of its own above. The nine channel values are all
  // different, so a swapped entry or channel changes the comparison.
  TIERGBTriple* map = p.AllocColorMap(3);
  map[0] = {1, 2, 3};
  map[1] = {4, 5, 6};
  map[2] = {7, 8, 9};
}
