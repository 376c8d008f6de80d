#pragma once
// Loads through the I/O component with every reader registered (the TIFF and GIF codecs' start-ups
// install their LZW coders first), over a scratch folder of files.
#include <gtest/gtest.h>

#include "DetectionCorpus.h"
#include "image/codecs/gif/GifCodecUnit.h"
#include "image/codecs/tiff/TiffCodecUnit.h"
#include "image/io/IEFormatRegistry.h"

class TEveryReaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TiffCodecUnit.Initialization();
    GifCodecUnit.Initialization();
    BuildFormatRegistry();
  }
  TDetectionCorpus Corpus;
};
