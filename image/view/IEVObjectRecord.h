#pragma once
// One vector object of an image view: its record, the kinds and styles it can have, the measure
// units, and the base of objects attached to kind-12 objects. The record is a value that owns its
// texts, font, points and user data.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "image/model/core/IETypes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Graphics.h"
#include "platform/rtl/EnumInfo.h"
#include "platform/rtl/Exceptions.h"

class TStream;
class TIEVAttachedObject;

DECLARE_EXCEPTION(EIEVObjectsError, Exception)

// Handles: 0..count-1 an object; the special values below.
using hobj = Integer;
constexpr hobj IEV_TEMPLATE = -1;
constexpr hobj IEV_LAST_OBJECT = -2;
constexpr hobj IEV_ALL_OBJECTS = -3;  // also "no object" from a hit test
constexpr hobj IEV_NONE = -3;
constexpr hobj IEV_CONTAINER = -4;    // result of loading a container object

enum TIEVObjectKind : Byte {
  iekNONE = 0, iekLINE = 1, iekBOX = 2, iekELLIPSE = 3, iekARC = 4, iekBITMAP = 5, iekTEXT = 6,
  iekRULER = 7, iekPOLYLINE = 8, iekANGLE = 9, iekMEMO = 10, iekLINELABEL = 11, iekEXTENDED = 12
};

// TIEVObjStyle bits.
constexpr Byte ievsSelectable = 1, ievsMoveable = 2, ievsSizeable = 4, ievsVisible = 8;

enum TIEUnits : Byte {
  ieuPIXELS, ieuINCHES, ieuKM, ieuMETERS, ieuCENTIMETERS, ieuMILLIMETERS, ieuMICRONS, ieuNANOMETERS
};
DECLARE_ENUM_NAMES(TIEUnits, "ieuPIXELS", "ieuINCHES", "ieuKM", "ieuMETERS", "ieuCENTIMETERS", "ieuMILLIMETERS",
                   "ieuMICRONS", "ieuNANOMETERS")
constexpr int IEUnitCount = 8;
// The text written after measured values ("pixels", "mt", ...).
const char* IEUnitText(TIEUnits Unit);
// Size of one pixel in the unit at the given resolution (a resolution of 0 counts as 1).
double IEUnitPixelSize(TIEUnits Unit, Integer Dpi);

constexpr Integer IEV_UNPLACED = -1000000;  // X of an angle point not yet placed

struct TIEDPoint {
  double X = 0, Y = 0;
};

struct TIEVSoftShadow {
  bool Enabled = false;
  double Radius = 3.0;
  Integer OffsetX = 0, OffsetY = 0;
};

// A character format of the memo editor, kept as the editor holds it in memory.
using TIEMemoFormat = std::array<Byte, 280>;

struct TIEVObjRecord {
  TIEVObjRecord() = default;
  TIEVObjRecord(TIEVObjRecord&&) noexcept;
  TIEVObjRecord& operator=(TIEVObjRecord&&) noexcept;
  ~TIEVObjRecord();

  Integer X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  TIEVObjectKind Kind = iekNONE;
  Integer Opacity = 255;
  void* UserData = nullptr;
  Integer UserDataSize = 0;  // above 0: UserData is owned (OwnedUserData holds it)
  std::unique_ptr<Byte[]> OwnedUserData;
  bool KeepAspect = false;
  Byte BeginShape = 0, EndShape = 0;
  Integer ShapeWidth = 10, ShapeHeight = 20;
  TColor LabelBrushColor = 0xFFFFFF;
  TBrushStyle LabelBrushStyle = bsSolid;
  Byte LabelPosition = 1;
  TColor PenColor = 0xFFFFFF;
  TPenStyle PenStyle = psSolid;
  Integer PenWidth = 1;
  TColor BrushColor = 0xFFFFFF;
  TBrushStyle BrushStyle = bsClear;
  bool Highlight = false;
  double ArcStart = 0, ArcEnd = 6.283185307179586;
  Integer BitmapIndex = -1;
  bool BitmapFrame = false;
  std::optional<AnsiString> Text;
  std::optional<LOGFONTA> Font;
  Byte TextAlign = 0;
  bool TextAutoSize = false;
  bool MemoFixedFormat = true;
  std::vector<TIEDPoint> CurvePoints;
  Integer CurveCharAngle = -10;
  bool TextEditable = true;
  std::optional<std::vector<Integer>> MemoCharFormats;
  std::optional<std::vector<TIEMemoFormat>> MemoFormats;
  Integer MemoLineSpacing = 0;
  TColor MemoBorderColor = 0xFFFFFF;
  TPenStyle MemoBorderStyle = psSolid;
  Integer MemoFixedCharHeight = 0;
  bool MemoHasBitmap = false;
  std::array<double, 4> MemoMargins{};
  TBrushStyle MemoBackStyle = bsSolid;
  AnsiString Name;  // empty: no name
  Integer Tag = 0;
  Byte Style = ievsSelectable | ievsMoveable | ievsSizeable | ievsVisible;
  TIEUnits MeasureUnit = ieuPIXELS;
  Byte RulerType = 2;
  std::vector<TPoint> PolyPoints;
  TRect PolyBox{};  // left/top/right/bottom = X1/Y1/X2/Y2
  bool PolyClosed = false;
  std::vector<TPoint> ScreenPoints;
  std::array<TPoint, 3> AnglePoints{TPoint{0, 0}, TPoint{50, 0}, TPoint{50, 50}};
  std::array<Integer, 4> MoveStart{};
  TRect DrawnBox{};
  Integer DrawnPenWidth = 0;
  TIEVSoftShadow SoftShadow;
  std::unique_ptr<TIEVAttachedObject> Attached;

  Integer PolyCount() const { return static_cast<Integer>(PolyPoints.size()); }
  Integer CurveCount() const { return static_cast<Integer>(CurvePoints.size()); }
  // A block handed over with a size above 0 is owned (freed with delete[]) by the record.
  void SetUserDataPointer(void* Data);
  void SetUserDataSize(Integer Size);
};

// Base of objects attached to kind-12 objects. The system registers no class of its own.
class TIEVAttachedObject {
 public:
  virtual ~TIEVAttachedObject() = default;
  virtual void Setup() {}
  virtual void SetIndex(hobj Index) { FIndex = Index; }
  virtual void SaveToStream(TStream& Stream) = 0;
  virtual void LoadFromStream(TStream& Stream) = 0;
  virtual std::unique_ptr<TIEVAttachedObject> Clone() = 0;
  virtual void KeyDown(Word Key, Integer Shift) {}
  // The mouse over a kind-12 object reaches its attached object (client coordinates).
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {}
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y) {}
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void Draw(TBitmap* Target, Integer X1, double ZoomX, double ZoomY, bool DrawingAlpha, Integer Y2,
                    Integer X2, Integer Y1) {}
  hobj Index() const { return FIndex; }
  AnsiString ClassName;             // the name it was registered under (empty: not registered)
  void* Owner = nullptr;            // the view
  TIEVObjRecord* Record = nullptr;  // the record it belongs to

 protected:
  hobj FIndex = -1;
  Integer FFlag = 0;
};

using TIEVAttachedFactory = std::function<std::unique_ptr<TIEVAttachedObject>()>;
// The registry of attachable classes, by name.
void IEVRegisterAttachedClass(const AnsiString& Name, TIEVAttachedFactory Factory);
void IEVClearAttachedClasses();
// Nil when no class of that name is registered.
std::unique_ptr<TIEVAttachedObject> CreateAttachedByName(const AnsiString& Name);
