// Enhanced metafiles: a picture that uses every record the recorder writes, drawn directly, played
// back from the recording, and converted independently by emf2svg-conv.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <regex>
#include <sstream>
#include <tuple>
#include <unistd.h>

#include "TextTestUtil.h"
#include "platform/gdi/MetaRecorder.h"
#include "support/Tools.h"

namespace {

using namespace gdi;  // the record type numbers

// Draws one fixed picture through GDI calls and checks its enhanced metafile from several sides.
// The same drawing routine runs on a recording DC and on a plain canvas, so the played recording
// can be compared with the direct drawing pixel by pixel. Byte helpers walk the recording as a
// chain of records, where the size stored in a record leads to the next one, and an external
// converter must list the same chain. Further tests cover scaling, bounds, damaged bytes and a
// recording that is dropped unclosed. The picture and the lists of expected records and fields
// must change together.
constexpr int kEnhMetaFileW = 160, kEnhMetaFileH = 120;

// Leaves the DC with its original pen, brush and font selected, but modes, colours and the current
// position stay changed. Shapes sit in separate places on the 160 by 120 canvas, so a wrong record
// shows up as differing pixels.
void EnhMetaFilePicture(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, RGB(255, 255, 0));
  SetPolyFillMode(dc, WINDING);
  SetROP2(dc, R2_COPYPEN);
  SetStretchBltMode(dc, COLORONCOLOR);
  SetArcDirection(dc, AD_COUNTERCLOCKWISE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 255), 0};
  // A geometric pen takes its colour from the LOGBRUSH and gets a record type of its own, so both
  // this pen and the plain one are needed for the record type test.
  HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(dc, red);
  HGDIOBJ oldBrush = SelectObject(dc, green);

  Rectangle(dc, 5, 5, 35, 25);
  Ellipse(dc, 40, 5, 70, 25);
  RoundRect(dc, 75, 5, 105, 25, 8, 8);
  // With counterclockwise arcs the two radial points run from the right of the centre (125,20) to
  // the top, giving the upper right quarter. The chord and arc below run from right to left and
  // give upper halves.
  Pie(dc, 110, 5, 140, 35, 140, 20, 125, 5);
  Chord(dc, 5, 30, 35, 50, 35, 40, 5, 40);
  Arc(dc, 40, 30, 70, 50, 70, 40, 40, 40);
  POINT tri[3] = {{80, 50}, {95, 30}, {105, 50}};
  Polygon(dc, tri, 3);
  POINT two[8] = {{110, 40}, {125, 40}, {125, 55}, {110, 55}, {130, 40}, {150, 40}, {150, 55}, {130, 55}};
  // Splits the eight points into two separate four-point polygons.
  INT counts[2] = {4, 4};
  PolyPolygon(dc, two, counts, 2);
  SelectObject(dc, wide);
  POINT zig[4] = {{5, 60}, {20, 75}, {35, 60}, {50, 75}};
  Polyline(dc, zig, 4);
  MoveToEx(dc, 55, 60, nullptr);
  LineTo(dc, 75, 75);
  POINT more[2] = {{90, 60}, {100, 75}};
  // Continues from the current position (75,75) left by LineTo, so the order of these calls
  // matters.
  PolylineTo(dc, more, 2);
  SelectObject(dc, red);
  POINT curve[4] = {{60, 100}, {65, 80}, {75, 120}, {80, 100}};
  PolyBezier(dc, curve, 4);
  MoveToEx(dc, 80, 100, nullptr);
  // Three points are enough here: the curve starts at the current position (80,100), followed by
  // two control points and the end point.
  POINT curveTo[3] = {{85, 90}, {95, 110}, {100, 100}};
  PolyBezierTo(dc, curveTo, 3);
  SetPixel(dc, 2, 2, RGB(255, 0, 255));
  RECT fill{110, 60, 130, 75};
  FillRect(dc, &fill, blue);

  // Clipping, with saved and restored states.
  SaveDC(dc);
  // The clip becomes 130..155 by 60..80 with a hole at 140..145 by 65..70. The rectangle
  // overshoots it on all four sides, so the clip edges and the hole are visible in the result.
  IntersectClipRect(dc, 130, 60, 155, 80);
  ExcludeClipRect(dc, 140, 65, 145, 70);
  Rectangle(dc, 128, 58, 158, 82);
  RestoreDC(dc, -1);
  SaveDC(dc);
  HRGN rgn = CreateRectRgn(0, 85, 20, 100);
  SelectClipRgn(dc, rgn);
  // Moves the DC's clip to 2..22 by 85..100. The DC holds a copy of the region, so the region
  // handle itself is unchanged and can be deleted next.
  OffsetClipRgn(dc, 2, 0);
  DeleteObject(rgn);
  Ellipse(dc, 0, 80, 30, 110);
  SelectClipRgn(dc, nullptr);
  RestoreDC(dc, -1);

  // Paths.
  BeginPath(dc);
  MoveToEx(dc, 35, 85, nullptr);
  LineTo(dc, 55, 85);
  LineTo(dc, 45, 100);
  CloseFigure(dc);
  EndPath(dc);
  StrokeAndFillPath(dc);
  BeginPath(dc);
  Rectangle(dc, 60, 85, 75, 100);
  EndPath(dc);
  FillPath(dc);
  BeginPath(dc);
  Rectangle(dc, 0, 0, 1, 1);
  // Discards the path, so the little rectangle at the origin must leave no pixels behind.
  AbortPath(dc);
  BeginPath(dc);
  MoveToEx(dc, 80, 85, nullptr);
  LineTo(dc, 95, 100);
  EndPath(dc);
  StrokePath(dc);
  BeginPath(dc);
  Ellipse(dc, 100, 82, 120, 102);
  EndPath(dc);
  // Uses up the path as the clip region. The FillRect that follows covers a larger box, yet paints
  // just the ellipse.
  SelectClipPath(dc, RGN_COPY);
  RECT all{100, 80, 120, 104};
  FillRect(dc, &all, blue);
  // Removes the elliptical clip, which would otherwise cut off everything drawn after it.
  SelectClipRgn(dc, nullptr);

  // Origins.
  SetViewportOrgEx(dc, 10, 0, nullptr);
  // Device position is logical minus window origin plus viewport origin: the corner (115,110)
  // lands at (115 - 0 + 10, 110 - 5 + 0) = (125,105). Both origins go back to zero afterwards,
  // because the later coordinates assume it.
  SetWindowOrgEx(dc, 0, 5, nullptr);
  Rectangle(dc, 115, 110, 125, 120);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);

  // Text.
  HFONT font = MakeFont(kGdiTestFaceName, -10);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 128));
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  // At height 10 the test face advances 5 pixels per character, which the converter test looks for
  // as Dx:5:5:5.
  TextOutA(dc, 5, 104, "EMF", 3);
  SetBkMode(dc, OPAQUE);
  RECT box{40, 104, 75, 116};
  // ETO_OPAQUE is 2 and ETO_CLIPPED is 4, hence the fOptions value 6 in the converter's listing.
  // The box is filled with the yellow background colour before the text.
  ExtTextOutW(dc, 42, 105, ETO_OPAQUE | ETO_CLIPPED, &box, u"ab", 2, nullptr);

  // Pixels: a DIB and a blit from a memory DC.
  DWORD dib[4 * 4];
  // Makes a checkerboard: i / 4 is the row, so pixel 0 is even and pixel 4, right above or below
  // it, gives 4 + 1 = 5 and is odd. DIB pixels are 0xRRGGBB, the reverse of a COLORREF, so
  // 0xFF0000 is red here.
  for (int i = 0; i < 16; ++i) dib[i] = (i + i / 4) % 2 ? 0xFF0000 : 0x0000FF;
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 4;
  // A positive height means the rows are stored bottom-up, so dib[0] is the lower left pixel.
  bi.bmiHeader.biHeight = 4;
  bi.bmiHeader.biBitCount = 32;
  // Stretches 4 by 4 to 8 by 8. The record's bounds are inclusive, so the listing shows 130..137
  // by 85..92.
  StretchDIBits(dc, 130, 85, 8, 8, 0, 0, 4, 4, dib, &bi, DIB_RGB_COLORS, SRCCOPY);
  // Copies a 3 by 2 part unscaled. The source origin (1,1) counts from the lower left corner of
  // the DIB.
  SetDIBitsToDevice(dc, 152, 30, 3, 2, 1, 1, 0, 4, dib, &bi, DIB_RGB_COLORS);
  // Frames and pattern fills go into the file as plain fills.
  RECT frame{152, 2, 159, 20};
  FrameRect(dc, &frame, blue);
  // PatBlt has no brush argument and fills with the selected brush, which is still the green one.
  PatBlt(dc, 152, 22, 6, 6, PATCOPY);
  // Rectangle gradients go in as bitmaps.
  TRIVERTEX tv[2] = {{2, 112, 0xFF00, 0, 0, 0}, {30, 118, 0, 0, 0xFF00, 0}};
  // The two numbers are indexes into tv, the upper left and lower right vertices. The colour
  // channels there are 16 bits wide, so 0xFF00 is full strength.
  GRADIENT_RECT gr{0, 1};
  GradientFill(dc, tv, 2, &gr, 1, GRADIENT_FILL_RECT_H);
  Canvas src(6, 6, RGB(0, 128, 0));
  src.Put(0, 0, RGB(255, 255, 255));
  BitBlt(dc, 145, 85, 6, 6, src.dc, 0, 0, SRCCOPY);

  // The old objects go back in before the deletes, since a GDI object must not be deleted while it
  // is selected. The deletes matter to the recording too: the record type test balances them
  // against the creations.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(font);
  DeleteObject(red);
  DeleteObject(wide);
  DeleteObject(green);
  DeleteObject(blue);
}

RECT Frame() {  // the canvas in 0.01 mm at 96 pixels per inch
  // Integer division gives 4233 by 3175: 160 * 2540 / 96 is 4233.33 and loses its fraction.
  return {0, 0, LONG(kEnhMetaFileW * 2540 / 96), LONG(kEnhMetaFileH * 2540 / 96)};
}

HENHMETAFILE Record() {
  RECT frame = Frame();
  // The description is two strings, each with its own terminator, and the literal's implicit zero
  // ends the pair. With no reference DC the converter test expects a device of 270933 by 203200
  // micrometres, which is 1024 by 768 pixels at 96 per inch.
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, "test\0picture\0");
  EnhMetaFilePicture(dc);
  // Closing ends the recording DC and yields the metafile handle, which the caller must delete.
  return CloseEnhMetaFile(dc);
}

std::vector<BYTE> EnhMetaFileBits(HENHMETAFILE mf) {
  // The first call, without a buffer, returns the size needed; the second fills the buffer and
  // must report the same size.
  std::vector<BYTE> b(GetEnhMetaFileBits(mf, 0, nullptr));
  EXPECT_EQ(GetEnhMetaFileBits(mf, UINT(b.size()), b.data()), b.size());
  return b;
}

// Assembles a little-endian value byte by byte, so alignment does not matter. There is no range
// check: at + 4 must not exceed the size.
DWORD EnhMetaFileU32(const std::vector<BYTE>& b, size_t at) {
  return DWORD(b[at]) | DWORD(b[at + 1]) << 8 | DWORD(b[at + 2]) << 16 | DWORD(b[at + 3]) << 24;
}

std::multiset<DWORD> RecordTypes(const std::vector<BYTE>& b) {
  std::multiset<DWORD> types;
  // A record begins with its type and its size in bytes, eight bytes together, and the size
  // includes them.
  for (size_t pos = 0; pos + 8 <= b.size(); pos += EnhMetaFileU32(b, pos + 4)) {
    types.insert(EnhMetaFileU32(b, pos));
    // A size below eight cannot be a record, and a size of zero would keep the loop on the same
    // spot forever.
    if (EnhMetaFileU32(b, pos + 4) < 8) break;
  }
  return types;
}

// Counts differing pixels over the area of a, so b must be at least as large.
int EnhMetaFileDifferences(const Canvas& a, const Canvas& b) {
  int n = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

TEST(EnhMetaFile, EveryRecordTypeIsWritten) {
  HENHMETAFILE mf = Record();
  ASSERT_NE(mf, nullptr);
  std::vector<BYTE> b = EnhMetaFileBits(mf);
  // Setting EMF_DUMP to a path keeps the recording for inspection in other tools.
  if (const char* dump = std::getenv("EMF_DUMP")) std::ofstream(dump, std::ios::binary).write((const char*)b.data(), b.size());
  // The fixed header offsets read below need this length, hence ASSERT and not EXPECT.
  ASSERT_GE(b.size(), 108u);
  EXPECT_EQ(EnhMetaFileU32(b, 40), 0x464D4520u);  // " EMF"
  EXPECT_EQ(EnhMetaFileU32(b, 48), b.size());      // total bytes
  std::multiset<DWORD> types = RecordTypes(b);
  // The count in the header includes the header record and the end record.
  EXPECT_EQ(EnhMetaFileU32(b, 52), types.size());  // record count
  for (DWORD t : {EMR_HEADER, EMR_POLYBEZIER, EMR_POLYBEZIERTO, EMR_POLYGON, EMR_POLYLINE, EMR_POLYLINETO, EMR_POLYPOLYGON, EMR_SETWINDOWORGEX,
                  EMR_SETVIEWPORTORGEX, EMR_SETBRUSHORGEX, EMR_EOF, EMR_SETPIXELV, EMR_SETBKMODE,
                  EMR_SETPOLYFILLMODE, EMR_SETROP2, EMR_SETSTRETCHBLTMODE, EMR_SETTEXTALIGN, EMR_SETTEXTCOLOR,
                  EMR_SETBKCOLOR, EMR_OFFSETCLIPRGN, EMR_MOVETOEX, EMR_EXCLUDECLIPRECT, EMR_INTERSECTCLIPRECT,
                  EMR_SAVEDC, EMR_RESTOREDC, EMR_SELECTOBJECT, EMR_CREATEPEN, EMR_CREATEBRUSHINDIRECT,
                  EMR_DELETEOBJECT, EMR_ELLIPSE, EMR_RECTANGLE, EMR_ROUNDRECT, EMR_ARC, EMR_CHORD, EMR_PIE,
                  EMR_LINETO, EMR_SETARCDIRECTION, EMR_BEGINPATH, EMR_ENDPATH, EMR_CLOSEFIGURE, EMR_FILLPATH,
                  EMR_STROKEANDFILLPATH, EMR_STROKEPATH, EMR_ABORTPATH, EMR_EXTSELECTCLIPRGN,
                  EMR_STRETCHDIBITS, EMR_EXTCREATEFONTINDIRECTW, EMR_EXTTEXTOUTW, EMR_EXTCREATEPEN})
    EXPECT_EQ(types.count(t) > 0, true) << "record type " << t;
  // Every created object is deleted again.
  EXPECT_EQ(types.count(EMR_CREATEPEN) + types.count(EMR_EXTCREATEPEN) + types.count(EMR_CREATEBRUSHINDIRECT) +
                types.count(EMR_EXTCREATEFONTINDIRECTW),
            types.count(EMR_DELETEOBJECT));
  EXPECT_TRUE(DeleteEnhMetaFile(mf));
  // The first delete invalidated the handle, so a second one must report failure.
  EXPECT_FALSE(DeleteEnhMetaFile(mf));
}

// emf2svg-conv -v lists every record it reads: type, offset and size, then the decoded fields.
std::string Emf2SvgListing(const std::vector<BYTE>& b) {
  RequireTools({"emf2svg-conv"});
  // The process id keeps test processes running at the same time from sharing a file.
  std::string name = "emf-listing-" + std::to_string(getpid()) + ".emf";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the converter opens it.
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  std::string out;
  if (FILE* p = popen(("emf2svg-conv -v -i " + name + " -o /dev/null 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  std::remove(name.c_str());
  // Strips the terminal colour sequences, which would otherwise break up the text that the
  // searches and the record pattern expect.
  return std::regex_replace(out, std::regex("\x1b\\[[0-9;]*m"), "");
}

TEST(EnhMetaFile, Emf2svgReadsEveryRecordAsWritten) {
  HENHMETAFILE mf = Record();
  std::vector<BYTE> b = EnhMetaFileBits(mf);
  DeleteEnhMetaFile(mf);
  std::string listing = Emf2SvgListing(b);
  ASSERT_NE(listing.find("U_EMR_HEADER"), std::string::npos) << "emf2svg-conv (scripts/setup.sh installs it)";
  // The same records at the same offsets with the same sizes, in the same order.
  std::vector<std::tuple<DWORD, size_t, DWORD>> ours, theirs;
  for (size_t pos = 0; pos + 8 <= b.size() && EnhMetaFileU32(b, pos + 4) >= 8; pos += EnhMetaFileU32(b, pos + 4))
    ours.emplace_back(EnhMetaFileU32(b, pos), pos, EnhMetaFileU32(b, pos + 4));
  // Captures type, offset and size, in the order of the tuples built from our own walk.
  std::regex rec(R"(U_EMR_\w+ +record: +\d+ type:(\d+) +offset: +(\d+) rsize: +(\d+))");
  for (auto it = std::sregex_iterator(listing.begin(), listing.end(), rec); it != std::sregex_iterator(); ++it)
    theirs.emplace_back(DWORD(std::stoul((*it)[1])), size_t(std::stoul((*it)[2])), DWORD(std::stoul((*it)[3])));
  EXPECT_EQ(ours, theirs);
  EXPECT_EQ(listing.find("UNSUPPORTED"), std::string::npos);
  // Decoded fields of the records that carry data of their own.
  for (const char* field : {"string16:<EMF>", "Dx:5:5:5:", "fOptions:0x00000006 rcl{40,104,75,116}",
                            "ptlPixel:       {2,2}", "crColor:        {255,0,255}", "rects: 0:{0,85,20,100}",
                            "ptl:            {2,0}", "rclBounds:      {130,85,137,92}", "Desc. A:  test",
                            "Desc. B:  picture", "szlMicrometers: {270933,203200}"})
    EXPECT_NE(listing.find(field), std::string::npos) << field;
}

TEST(EnhMetaFile, PlayingDrawsWhatTheCallsDrew) {
  Canvas direct(kEnhMetaFileW, kEnhMetaFileH), played(kEnhMetaFileW, kEnhMetaFileH);
  EnhMetaFilePicture(direct.dc);
  HENHMETAFILE mf = Record();
  // The rectangle has the size the frame was computed from, so playback runs at scale one and an
  // exact pixel match can be asked for.
  RECT r{0, 0, kEnhMetaFileW, kEnhMetaFileH};
  ASSERT_TRUE(PlayEnhMetaFile(played.dc, mf, &r));
  EXPECT_EQ(EnhMetaFileDifferences(direct, played), 0);
  // A copy plays the same, and so does one written to a file; the bits round-trip through
  // SetEnhMetaFileBits.
  HENHMETAFILE copy = CopyEnhMetaFileA(mf, nullptr);
  std::vector<BYTE> b = EnhMetaFileBits(mf);
  std::string file = "emf-copy-" + std::to_string(getpid()) + ".emf";
  HENHMETAFILE onDisk = CopyEnhMetaFileA(mf, file.c_str());
  ASSERT_NE(onDisk, nullptr);
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<BYTE> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());
  EXPECT_EQ(written, b);
  DeleteEnhMetaFile(onDisk);
  HENHMETAFILE again = SetEnhMetaFileBits(UINT(b.size()), b.data());
  // Deleted before the copies are played, which shows that they do not depend on the original.
  DeleteEnhMetaFile(mf);
  for (HENHMETAFILE h : {copy, again}) {
    Canvas c(kEnhMetaFileW, kEnhMetaFileH);
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, h, &r));
    EXPECT_EQ(EnhMetaFileDifferences(direct, c), 0);
    DeleteEnhMetaFile(h);
  }
}

TEST(EnhMetaFile, PlayingScalesTheFrameOntoTheRectangle) {
  RECT frame = Frame();
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  HGDIOBJ old = SelectObject(rec, GetStockObject(BLACK_BRUSH));
  Rectangle(rec, 10, 10, 50, 30);
  SelectObject(rec, old);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  Canvas c(2 * kEnhMetaFileW, 2 * kEnhMetaFileH);
  RECT r{0, 0, 2 * kEnhMetaFileW, 2 * kEnhMetaFileH};
  ASSERT_TRUE(PlayEnhMetaFile(c.dc, mf, &r));
  // The target is twice the recorded canvas, so the rectangle 10,10,50,30 doubles to 20,20,100,60.
  EXPECT_EQ(InkBox(c), (RECT{20, 20, 100, 60}));
  DeleteEnhMetaFile(mf);
}

TEST(EnhMetaFile, BoundsWithoutAFrameAndDamagedData) {
  HDC rec = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  // Drawing code asks what is visible before it draws: a metafile DC answers as the screen would.
  RECT far{500, 400, 600, 500}, box;
  EXPECT_TRUE(RectVisible(rec, &far));
  EXPECT_NE(GetClipBox(rec, &box), ERROR);
  EXPECT_EQ(box.right, GetDeviceCaps(rec, HORZRES));
  Rectangle(rec, 10, 20, 50, 40);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  std::vector<BYTE> b = EnhMetaFileBits(mf);
  // Rectangle excludes its right and bottom edges, so 50 and 40 become 49 and 39 in the header's
  // inclusive bounds.
  EXPECT_EQ(LONG(EnhMetaFileU32(b, 8)), 10);  // the drawn pixels, inclusive
  EXPECT_EQ(LONG(EnhMetaFileU32(b, 12)), 20);
  EXPECT_EQ(LONG(EnhMetaFileU32(b, 16)), 49);
  EXPECT_EQ(LONG(EnhMetaFileU32(b, 20)), 39);
  DeleteEnhMetaFile(mf);
  // Damaged: a record size past the end, a wrong signature, a truncated file.
  std::vector<BYTE> bad = b;
  // The header takes 108 bytes when there is no description, so this is the low byte of the size
  // field in the record after it.
  bad[108 + 4] = 0xF0;
  EXPECT_EQ(SetEnhMetaFileBits(UINT(bad.size()), bad.data()), nullptr);
  // Starts again from the good bytes, so that the signature is the one thing wrong.
  bad = b;
  bad[40] = 'X';
  EXPECT_EQ(SetEnhMetaFileBits(UINT(bad.size()), bad.data()), nullptr);
  // Cuts off the tail while the header still states the full total.
  EXPECT_EQ(SetEnhMetaFileBits(UINT(b.size() - 20), b.data()), nullptr);
  // Restoring states further back than were saved, as far back as the field goes, restores none.
  HDC saving = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  SaveDC(saving);
  RestoreDC(saving, -1);
  HENHMETAFILE restoring = CloseEnhMetaFile(saving);
  std::vector<BYTE> deep = EnhMetaFileBits(restoring);
  DeleteEnhMetaFile(restoring);
  bool patched = false;
  // Starts behind the header record. The restore count is the four bytes after type and size, and
  // the patch makes it 0x80000000, or -2147483648, whose negation does not fit in 32 bits.
  for (size_t at = EnhMetaFileU32(deep, 4); at + 12 <= deep.size(); at += EnhMetaFileU32(deep, at + 4))
    if (EnhMetaFileU32(deep, at) == EMR_RESTOREDC) deep[at + 8] = 0, deep[at + 9] = 0, deep[at + 10] = 0, deep[at + 11] = 0x80, patched = true;
  ASSERT_TRUE(patched);
  HENHMETAFILE damaged = SetEnhMetaFileBits(UINT(deep.size()), deep.data());
  // Loading succeeds because the record sizes still add up; the odd count matters when the record
  // is played.
  ASSERT_NE(damaged, nullptr);
  Canvas c(4, 4);
  RECT all{0, 0, 4, 4};
  EXPECT_TRUE(PlayEnhMetaFile(c.dc, damaged, &all));
  DeleteEnhMetaFile(damaged);
  // A metafile DC deleted without closing takes its recording with it.
  HDC dropped = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(dropped, 0, 0, 5, 5);
  EXPECT_TRUE(DeleteDC(dropped));
}

}  // namespace
