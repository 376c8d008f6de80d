#pragma once
// Enhanced metafiles inside this folder: the recorder state of a metafile DC and the metafile
// objects behind HENHMETAFILE handles.
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/EmfBytes.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Text.h"

namespace gdi {

struct MetaRecorder {
  EmfWriter w;                       // every record after the header
  DWORD records = 0;
  DWORD handles = 1;                 // the header's handle count: the largest index + 1
  std::map<Object*, DWORD> objects;  // objects created in the file and their indexes
  bool hasBounds = false;
  RECT bounds;                       // device units, right and bottom excluded
  bool hasFrame = false;
  RECT frame;                        // 0.01 mm, as the caller gave it
  std::string file;
  std::string description;
  HBITMAP surface = nullptr;         // the reference device's size: clip boxes and visibility tests
  HGDIOBJ oldBitmap = nullptr;       // answer as they would on the screen
};

MetaRecorder* NewRecorder();
void FreeRecorder(MetaRecorder* r);

// Checks a whole metafile: header first, every record inside the data, EOF last.
bool ValidEmf(const Byte* data, size_t size);

}  // namespace gdi
