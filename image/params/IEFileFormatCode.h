#pragma once
// Codes of the image file formats, shared by the format registry, the parameter set's FileType, the
// codecs and the views.
#include "platform/rtl/Types.h"

using TIEFileFormatCode = Integer;

constexpr TIEFileFormatCode ioUnknown = 0;  // none, or not recognised
constexpr TIEFileFormatCode ioTIFF = 1;
constexpr TIEFileFormatCode ioGIF = 2;
constexpr TIEFileFormatCode ioJPEG = 3;
constexpr TIEFileFormatCode ioPCX = 4;
constexpr TIEFileFormatCode ioBMP = 5;
constexpr TIEFileFormatCode ioICO = 6;
constexpr TIEFileFormatCode ioCUR = 7;
constexpr TIEFileFormatCode ioPNG = 8;
constexpr TIEFileFormatCode ioWMF = 9;
constexpr TIEFileFormatCode ioEMF = 10;
constexpr TIEFileFormatCode ioTGA = 11;
constexpr TIEFileFormatCode ioPXM = 12;  // PBM, PGM, PPM
constexpr TIEFileFormatCode ioJP2 = 13;  // JPEG 2000 file
constexpr TIEFileFormatCode ioJ2K = 14;  // JPEG 2000 code stream
constexpr TIEFileFormatCode ioAVI = 15;  // no registry record
constexpr TIEFileFormatCode ioWBMP = 16;
constexpr TIEFileFormatCode ioPS = 17;   // write only
constexpr TIEFileFormatCode ioPDF = 18;  // write only
constexpr TIEFileFormatCode ioDCX = 19;
constexpr TIEFileFormatCode ioRAW = 20;      // camera RAW, read only
constexpr TIEFileFormatCode ioBMPRAW = 21;   // headerless raw pixel data, no registry record
// 22 and 23 are not used.
constexpr TIEFileFormatCode ioPSD = 24;
constexpr TIEFileFormatCode ioIEV = 25;  // vector objects
constexpr TIEFileFormatCode ioLYR = 26;  // layers
constexpr TIEFileFormatCode ioALL = 27;  // layers and objects
