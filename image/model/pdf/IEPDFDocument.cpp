/*
 * Builds the list of numbered objects and writes it out as a PDF file. The catalog is registered
 * first, then the pages and what they refer to, and the page tree once all pages exist. Objects
 * refer to each other by number, so an object must be registered before its number is used.
 * Writing goes header, objects, trailer, because the trailer needs the positions noted while the
 * objects were written.
 */
#include "image/model/pdf/IEPDFDocument.h"

#include "image/model/core/IETextRoutines.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Stream.h"

void IEPDFWriteHeader(TStream& Stream) {
  IEWriteLineLF(Stream, "%PDF-1.4");
  IEWriteLineLF(Stream, "%\xC8\xD2\xF0\xFE");
}

void IEPDFAddObject(TIEPDFObjectList& ObjList, TIEPDFObject* Obj) {
  ObjList.push_back(Obj);
  // Numbered after the append, so the first object gets 1; number 0 is left to the free entry of
  // the cross-reference table.
  Obj->ObjectNumber = Integer(ObjList.size());
}

TIEPDFDictionaryObject* IEPDFCreateCatalog(TIEPDFObjectList& ObjList) {
  auto* catalog = new TIEPDFDictionaryObject;
  catalog->Add("Type", new TIEPDFNameObject("Catalog"));
  IEPDFAddObject(ObjList, catalog);
  return catalog;
}

TIEPDFDictionaryObject* IEPDFCreatePage(TIEPDFObjectList& ObjList, TIEPDFPageList& PageList,
                                        TIEPDFDictionaryObject* Resources, TIEPDFArrayObject* MediaBox,
                                        Integer ContentsNumber) {
  auto* page = new TIEPDFDictionaryObject;
  page->Add("Type", new TIEPDFNameObject("Page"));
  if (Resources) page->Add("Resources", new TIEPDFRefObject(Resources->ObjectNumber, 0));
  // The page now owns the box, so two pages cannot be given the same one unless it is Shared.
  page->Add("MediaBox", MediaBox);
  page->Add("Contents", new TIEPDFRefObject(ContentsNumber, 0));
  IEPDFAddObject(ObjList, page);
  PageList.push_back(page);
  return page;
}

// Call it once, after the last page: a second call would append another Parent to each page and
// another Pages to the catalog.
TIEPDFDictionaryObject* IEPDFCreatePages(TIEPDFObjectList& ObjList, const TIEPDFPageList& PageList) {
  auto* catalog = ObjList.empty() ? nullptr : dynamic_cast<TIEPDFDictionaryObject*>(ObjList.front());
  if (!catalog) throw Exception("The PDF catalog must be the first object");
  auto* pages = new TIEPDFDictionaryObject;
  IEPDFAddObject(ObjList, pages);
  pages->Add("Type", new TIEPDFNameObject("Pages"));
  auto* kids = new TIEPDFArrayObject;
  for (TIEPDFDictionaryObject* page : PageList) {
    kids->Add(new TIEPDFRefObject(page->ObjectNumber, 0));
    page->Add("Parent", new TIEPDFRefObject(pages->ObjectNumber, 0));
  }
  pages->Add("Kids", kids);
  pages->Add("Count", new TIEPDFNumericObject(double(PageList.size())));
  catalog->Add("Pages", new TIEPDFRefObject(pages->ObjectNumber, 0));
  return pages;
}

void IEPDFWriteObjects(TStream& Stream, const TIEPDFObjectList& ObjList) {
  for (TIEPDFObject* obj : ObjList) {
    // Taken before the first line is written, since the cross-reference entry must point at the
    // object's number.
    const Integer position = Integer(Stream.Position());
    IEWriteLineLF(Stream, IntToStr(obj->ObjectNumber) + " 0 obj");
    obj->Write(Stream);
    IEWriteLineLF(Stream, "");
    IEWriteLineLF(Stream, "endobj");
    obj->Position = position;
  }
}

void IEPDFWriteTrailer(TStream& Stream, const TIEPDFObjectList& ObjList, const TIEPDFDictionaryObject& Info) {
  const Int64 xref = Stream.Position();
  // One more than the objects, for entry 0: three objects give "0 4".
  const AnsiString size = IntToStr(Int64(ObjList.size()) + 1);
  IEWriteLineLF(Stream, "xref");
  IEWriteLineLF(Stream, "0 " + size);
  IEWriteLineLF(Stream, "0000000000 65535 f ");
  // Readers find an entry by its index, so each must have the same length: position 15 becomes
  // "0000000015 00000 n " and a line feed, 20 bytes.
  for (const TIEPDFObject* obj : ObjList) IEWriteLineLF(Stream, IEPadLeft(IntToStr(obj->Position), 10, '0') + " 00000 n ");
  IEWriteLineLF(Stream, "trailer");
  IEWriteLineLF(Stream, "<< /Size " + size);
  IEWriteLineLF(Stream, "/Root 1 0 R");
  IEWriteLineLF(Stream, "/Info " + IntToStr(Info.ObjectNumber) + " 0 R");
  IEWriteLineLF(Stream, ">>");
  IEWriteLineLF(Stream, "startxref");
  IEWriteLineLF(Stream, IntToStr(xref));
  IEWriteLineLF(Stream, "%%EOF");
}
