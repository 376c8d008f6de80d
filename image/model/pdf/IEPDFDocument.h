#pragma once
// Assembling a PDF file from PDF values: the header, the numbered indirect objects, the catalog, the
// page tree, single pages, and the cross-reference table with the trailer. The document starts at
// position 0 of its stream: object positions are stream positions.
#include <vector>

#include "image/model/pdf/IEPDFObjects.h"

// The indirect objects in number order (object N at index N - 1). The list only borrows: the
// document's builder owns and frees them.
using TIEPDFObjectList = std::vector<TIEPDFObject*>;
// The page dictionaries of a document, in page order (borrowed as well).
using TIEPDFPageList = std::vector<TIEPDFDictionaryObject*>;

// "%PDF-1.4" and a comment line of four bytes above 127 (marks the file as binary).
void IEPDFWriteHeader(TStream& Stream);
// Appends Obj and numbers it by the new count.
void IEPDFAddObject(TIEPDFObjectList& ObjList, TIEPDFObject* Obj);
// A registered << /Type /Catalog >>; it must be registered first, since the trailer names object 1
// as the root.
TIEPDFDictionaryObject* IEPDFCreateCatalog(TIEPDFObjectList& ObjList);
// A registered page dictionary (appended to PageList too) with /Type /Page, /Resources (a reference,
// when Resources is given), /MediaBox (MediaBox taken over) and /Contents (a reference).
TIEPDFDictionaryObject* IEPDFCreatePage(TIEPDFObjectList& ObjList, TIEPDFPageList& PageList,
                                        TIEPDFDictionaryObject* Resources, TIEPDFArrayObject* MediaBox,
                                        Integer ContentsNumber);
// The registered /Pages dictionary over PageList: /Kids and /Count; each page gets /Parent and the
// catalog (the list's first object) gets /Pages. Raises Exception when the first object is no
// dictionary.
TIEPDFDictionaryObject* IEPDFCreatePages(TIEPDFObjectList& ObjList, const TIEPDFPageList& PageList);
// Every object as "N 0 obj", its text, "endobj", each object's Position set to its first line.
void IEPDFWriteObjects(TStream& Stream, const TIEPDFObjectList& ObjList);
// The cross-reference table of 20-byte entries and the trailer naming object 1 as root and Info.
void IEPDFWriteTrailer(TStream& Stream, const TIEPDFObjectList& ObjList, const TIEPDFDictionaryObject& Info);
