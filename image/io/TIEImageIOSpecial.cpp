// The image views' own files: vector objects, layers, and layers with objects. The attached view
// reads them; the component only names the file type and says whether a view read it.
#include "image/io/TIEImageIO.h"
#include "image/viewbase/IEViewServices.h"

void TIEImageIO::LoadFromFileSpecial(const AnsiString& FileName, TIEFileFormatCode Code) {
  // Without a suitable view, or with a view that refused the file, the load failed.
  Aborting = true;
  auto* vect = dynamic_cast<TIEVectServices*>(FAttachedIEImage);
  auto* layers = dynamic_cast<TIEImageViewServices*>(FAttachedIEImage);
  FIOParams->FileType = Code;
  if (Code == ioIEV && vect != nullptr) {
    Aborting = !vect->LoadObjectsFromFile(FileName);
    vect->FitImageToObjects();
  } else if (Code == ioLYR && layers != nullptr) {
    Aborting = !layers->LayersLoadFromFile(FileName);
  } else if (Code == ioALL && vect != nullptr) {
    Aborting = !vect->LoadAllFromFile(FileName);
  }
}

void TIEImageIO::LoadFromStreamSpecial(TStream& Stream, TIEFileFormatCode Code) {
  Aborting = true;
  auto* vect = dynamic_cast<TIEVectServices*>(FAttachedIEImage);
  auto* layers = dynamic_cast<TIEImageViewServices*>(FAttachedIEImage);
  FIOParams->FileType = Code;
  if (Code == ioIEV && vect != nullptr)
    Aborting = !vect->LoadObjectsFromStream(Stream);
  else if (Code == ioLYR && layers != nullptr)
    Aborting = !layers->LayersLoadFromStream(Stream);
  else if (Code == ioALL && vect != nullptr)
    Aborting = !vect->LoadAllFromStream(Stream);
}
