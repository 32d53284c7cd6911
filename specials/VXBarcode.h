#pragma once

#include "core/FloatMatrix.h"
#include "platform/CanvasRegion.h"
#include "platform/CanvasTypes.h"
#include "specials/MMPos.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TScaleCanvas;

// The barcode types as stored (the low seven bits choose the symbology).
enum TVXBarcodeType : uint8_t {
  btEAN8 = 0,
  btEAN13 = 1,
  btEAN128 = 2,
  btCode25Standard = 3,
  btCode25Interleaved = 4,
  btCode128 = 5,
  btCode39 = 6,
  btCodabar = 7,
  btCode93 = 8,
  btITF14 = 9,
  btUPC_A = 10,
  btUPC_E = 11,
};

constexpr int BarcodeTypeCount = 12;

// The names of the twelve types, in type order.
const QStringList& BarcodeTypeNames();

// The outline of a laid-out symbol in device pixels: the four corners of its
// turned box. A point hits it as it would hit the polygon region made of
// them; no region is built (a turned outline across a zoomed window would be
// thousands of scan lines, seconds to build).
struct TBarcodeOutline
{
  TPoint Points[4];
  bool Contains(int X, int Y) const
  {
    return platform::Region::PolygonContains(Points, platform::ALTERNATE, X, Y);
  }
};

// Element widths in mm of a laid-out symbol: an element of w units is w x
// Unit wide, except that a symbology of a narrow and a wide element (2 and
// 5 units) may draw the wide one at Wide mm, apart from 2.5 narrow ones.
struct TElementWidths
{
  long double Unit = 0;
  long double Wide = 0; // 0: 5 units
  long double Of(int Units) const { return Units == 5 && Wide > 0 ? Wide : Units * Unit; }
  // The width of an element string.
  long double Sum(const std::string& Modules) const;
};

// Texts longer than this are refused by every symbology: no symbol carries
// that much, and a damaged file must not make the layout loop for ages.
constexpr int MaxBarcodeTextLength = 1000;

// One symbology: validates and encodes its text, lays the symbol out in
// millimetres on a scaled canvas and draws it. Its box is the barcode's. This
// base stands for type values without a symbology and draws an error box.
class TCustomVXBarcodeImpl : public TMMPos
{
public:
  ~TCustomVXBarcodeImpl() override = default;

  bool CheckDigit = true;
  bool ShowText = true;
  float Angle = 0;
  QString Text;
  QString AddOn;
  // Outline of the last layout in device pixels; none before the first.
  std::optional<TBarcodeOutline> Region;
  bool AECOC = false;
  QString FieldName;
  bool Valid = false;
  // Where the last laid-out symbol needs room along its bars' axis, mm in
  // the unturned box: from its first bar less the quiet zone its standard
  // asks for to its last bar and the quiet zone after it. Both 0 when the
  // layout stopped before the symbol (empty or refused text).
  float ScanLeft = 0;
  float ScanRight = 0;

  virtual void GetCheckDigit(const QString& AText, QString& Digit);
  virtual void SetCheckDigit(bool Value) { CheckDigit = Value; }
  virtual void SetText(const QString& Value) { Text = Value; }
  virtual void SetAddOn(const QString& Value) { AddOn = Value; }
  virtual void SetAngle(float Value) { Angle = Value; }
  virtual void SetShowText(bool Value) { ShowText = Value; }
  // Element widths as digits, bar first; empty when the text cannot be
  // encoded.
  virtual void Encode(const QString& FullText, std::string& Modules);
  virtual void Draw(TScaleCanvas& Canvas);
  // Device bounds of the symbol as it would be drawn; never paints.
  virtual void GetBounds(TScaleCanvas& Canvas, TRect& R);
  // Sets a key the symbology cannot take to 0.
  virtual void FilterKey(QChar& Key);

  void SetAECOC(bool Value) { AECOC = Value; }
  void SetFieldName(const QString& Value) { FieldName = Value; }
  // The box with Caption in its middle, turned with the barcode: how the
  // design shows a barcode whose text comes from a record field.
  void DrawFieldBox(TScaleCanvas& Canvas, const QString& Caption);

protected:
  // Translate by minus the centre, rotate by Angle, translate back.
  void BuildMatrix(TFloatMatrix& M) const;
  // The box's matrix and its corners on the device, turned with the barcode.
  void BoxCorners(TScaleCanvas& Canvas, TFloatMatrix& M, TPoint (&P)[4]);
  // The box (X1, Y1)-(X2, Y2) turned by M, filled with the current brush.
  void FillBar(TScaleCanvas& Canvas, const TFloatMatrix& M, float X1, float Y1, float X2, float Y2);
  // The box turned by Angle about its centre becomes the outline; R its
  // bounds.
  void SetOutline(TScaleCanvas& Canvas, TRect& R, float X1, float Y1, float X2, float Y2, float Angle);
  void DrawErrorBox(TScaleCanvas& Canvas, const QString& Msg);
  void DrawInvalid(TScaleCanvas& Canvas);

  // Layout steps shared by the symbologies.
  // Steps 1 to 3: the requested box as outline; false when the layout
  // stops there (empty text, or Rejected: drawn as the error box).
  bool BeginLayout(TScaleCanvas& Canvas, bool DoDraw, TRect& R, bool Rejected);
  // Step 5: the unit in mm, the most whole printer dots that fit Width,
  // but at least the fewest dots as wide as ReadUnit (the narrowest unit a
  // scanner reads) and at most MaxUnit; TotalUnits counts the quiet zones.
  static float UnitSize(float Width, long double TotalUnits, float ReadUnit, float MaxUnit);
  // Step 5 of the symbologies of a narrow and a wide element (Code 39,
  // Codabar, the 2 of 5 codes): units as UnitSize gives them (narrow 2,
  // wide 5) where they fit Width; where even the narrowest readable unit
  // does not, the narrowest elements of whole dots the symbology's standard
  // allows: a narrow element as wide as two ReadUnits, and a wide one at
  // least FineRatio hundredths of it while the narrow one is under 0.5 mm,
  // Ratio hundredths from there on. QuietUnits: the layout's quiet zones.
  static TElementWidths TwoWidthUnits(float Width, const std::string& Modules, int QuietUnits, float ReadUnit,
                                      float MaxUnit, int FineRatio, int Ratio);
  // After step 5: the stretch a scanner needs (ScanLeft, ScanRight) of a
  // symbol whose left edge, layout quiet zone included, is at Left: the
  // bars of Modules after LayoutQuiet units, QuietLeft units before the
  // first and QuietRight after the last.
  void SetScanSpan(long double Left, const TElementWidths& Widths, int LayoutQuiet,
                   const std::string& Modules, int QuietLeft, int QuietRight);
  void SetScanSpan(long double Left, float Unit, int LayoutQuiet, const std::string& Modules, int QuietLeft,
                   int QuietRight)
  {
    SetScanSpan(Left, TElementWidths{Unit}, LayoutQuiet, Modules, QuietLeft, QuietRight);
  }
  // Left moved by less than a device pixel onto a pixel's edge, for an
  // upright symbol: every bar edge then falls on a whole pixel, where at a
  // pixel's middle rounding would make the bars of a few dots alternately a
  // dot too wide and too narrow.
  float DotAligned(const TScaleCanvas& Canvas, float Left) const;
  // Step 6: the canvas font for Fitted (Arial, shrunk from Size0 points down
  // to 4 until the text is at most FitWidth mm wide); its height, or 0
  // without ShowText.
  float FitFont(TScaleCanvas& Canvas, const QString& Fitted, int Size0, long double FitWidth);
  // Step 9.1: the white symbol box.
  void FillSymbolBox(TScaleCanvas& Canvas, float Left, float Top, float W, float H);
  // Steps 9.2 to 9.4: quiet zones and elements from Left, bars from Y1 to Y2
  // unless Extent (element index from 1, Y1, Y2) changes them.
  template <class TExtent>
  void DrawElements(TScaleCanvas& Canvas, const TFloatMatrix& M, float Left, const TElementWidths& Widths,
                    int QuietUnits, const std::string& Modules, float Y1, float Y2, TExtent Extent);
  void DrawElements(TScaleCanvas& Canvas, const TFloatMatrix& M, float Left, const TElementWidths& Widths,
                    int QuietUnits, const std::string& Modules, float Y1, float Y2)
  {
    DrawElements(Canvas, M, Left, Widths, QuietUnits, Modules, Y1, Y2, [](int, float&, float&) {});
  }
  template <class TExtent>
  void DrawElements(TScaleCanvas& Canvas, const TFloatMatrix& M, float Left, float Unit, int QuietUnits,
                    const std::string& Modules, float Y1, float Y2, TExtent Extent)
  {
    DrawElements(Canvas, M, Left, TElementWidths{Unit}, QuietUnits, Modules, Y1, Y2, Extent);
  }
  void DrawElements(TScaleCanvas& Canvas, const TFloatMatrix& M, float Left, float Unit, int QuietUnits,
                    const std::string& Modules, float Y1, float Y2)
  {
    DrawElements(Canvas, M, Left, TElementWidths{Unit}, QuietUnits, Modules, Y1, Y2);
  }
  // Text pieces: the font turned by Angle, each piece's unrotated top-left
  // corner turned by M.
  void BeginText(TScaleCanvas& Canvas);
  void TextPiece(TScaleCanvas& Canvas, const TFloatMatrix& M, float X, float Y, const QString& S);
  void EndText(TScaleCanvas& Canvas);

  // Sum of the widths of an element string.
  static int ModuleSum(const std::string& Modules);
};

template <class TExtent>
void TCustomVXBarcodeImpl::DrawElements(TScaleCanvas& Canvas, const TFloatMatrix& M, float Left,
                                        const TElementWidths& Widths, int QuietUnits,
                                        const std::string& Modules, float Y1, float Y2, TExtent Extent)
{
  // The white box already holds the quiet zones and the spaces; only bars
  // need filling.
  long double x = Left + QuietUnits * Widths.Unit;
  int index = 0;
  for (char c : Modules) {
    ++index;
    const long double w = Widths.Of(c - '0');
    if (w > 0 && (index & 1)) {
      float y1 = Y1, y2 = Y2;
      Extent(index, y1, y2);
      FillBar(Canvas, M, float(x), y1, float(x + w), y2);
    }
    x += w;
  }
}

// A barcode: its settings and box, and the one symbology that lays it out.
class TVXBarcode : public TMMPos
{
public:
  TVXBarcode();
  ~TVXBarcode() override;
  TVXBarcode(const TVXBarcode&) = delete;
  TVXBarcode& operator=(const TVXBarcode&) = delete;

  void SetCenterX(float Value) override;
  void SetCenterY(float Value) override;
  void SetHeight(float Value) override;
  void SetWidth(float Value) override;
  void SetAngle(float Value);
  void SetBarcodeType(uint8_t Value);
  void SetText(const QString& Value);
  void SetAddOn(const QString& Value);
  void SetCheckDigit(bool Value);
  void SetShowText(bool Value);
  void SetAECOC(bool Value);
  void SetFieldName(const QString& Value);

  uint8_t BarcodeType() const { return FBarcodeType; }
  const QString& Text() const { return FText; }
  const QString& AddOn() const { return FAddOn; }
  bool CheckDigit() const { return FCheckDigit; }
  bool ShowText() const { return FShowText; }
  float Angle() const { return FAngle; }
  bool AECOC() const { return FAECOC; }
  const QString& FieldName() const { return FFieldName; }

  // Black text, then the symbology draws.
  void Draw(TScaleCanvas& Canvas);
  // What the screen shows: a barcode fed from a record field has no text of
  // its own to show, so it shows its box with "<Field>", as rich text shows
  // a field; any other barcode draws as on paper. Paper never gets the box.
  void DrawOnScreen(TScaleCanvas& Canvas);
  // The caption of a barcode fed from a field ("<Field>"); empty for one
  // with its own text.
  QString FieldCaption() const;
  void GetBounds(TScaleCanvas& Canvas, TRect& R);
  // Where the symbol needs the label at the printer's resolution, laid out
  // on Canvas: along its bars' axis through its centre, mm in the unturned
  // box, its bars with the quiet zones of its standard (wider than the box
  // when even the narrowest readable unit does not fit it). Left == Right
  // when no symbol is drawn.
  struct TScanSpan
  {
    float Left = 0;
    float Right = 0;
    float Width() const { return Right - Left; }
  };
  TScanSpan ScanSpan(TScaleCanvas& Canvas);
  // The span of the last layout, as ScanSpan gives it.
  TScanSpan LastScanSpan() const { return {FImpl->ScanLeft, FImpl->ScanRight}; }
  // Lays out on Canvas and hands out the outline, which stays owned here;
  // null for a type without a symbology.
  const TBarcodeOutline* GetRegion(TScaleCanvas& Canvas);
  bool IsValid() const;
  // The check character(s) the symbology would add; empty when none.
  QString GetCheckDigit() const;
  void FilterKey(QChar& Key);

  TCustomVXBarcodeImpl& Impl() const { return *FImpl; }

private:
  uint8_t FBarcodeType = btEAN13;
  QString FText;
  bool FCheckDigit = true;
  bool FShowText = true;
  QString FAddOn;
  float FAngle = 0;
  std::unique_ptr<TCustomVXBarcodeImpl> FImpl;
  bool FAECOC = false;
  QString FFieldName;
};

// The symbology of a type value (its low seven bits).
std::unique_ptr<TCustomVXBarcodeImpl> CreateBarcodeImpl(uint8_t Type);
