#pragma once
// The EXIF field set of a parameter set as TIFF tags: the image tags of the first directory, the
// EXIF directory (34665) and the GPS directory (34853, only with a GPS version).
#include "image/codecs/tiff/TiffTagList.h"

class TIOParamsVals;

// Adds the first-directory tags to Main and writes the EXIF and GPS directories (their values first),
// adding their pointers to Main. Without Resolution the caller writes XResolution, YResolution and
// ResolutionUnit itself.
void TIFFWriteExifTags(TTIFFTagList& Main, TStream& Stream, Int64 Base, TIEAbortFlag& Aborting, const TIOParamsVals& Params,
                       bool Resolution = true);

// Every field of the set from the three directories (Exif and Gps may be empty). An absent tag gives
// the field's absent value. The orientation goes through SetEXIF_Orientation; tag 270 goes to
// EXIF_ImageDescription.
void TIFFReadExifTags(const TTIFFDirectory& Main, const TTIFFDirectory& Exif, const TTIFFDirectory& Gps,
                      TIOParamsVals& Params);
