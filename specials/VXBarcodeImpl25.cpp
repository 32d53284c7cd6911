#include "specials/VXBarcodeImpl25.h"

#include "core/ScaleCanvas.h"
#include "specials/BarcodeTables.h"

#include <algorithm>

namespace {

char NWWidth(char NW) { return NW == 'w' ? '5' : '2'; }

} // namespace

bool TVXBarcodeImpl25::AllDigits(const QString& S)
{
  return std::all_of(S.begin(), S.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString TVXBarcodeImpl25::Mod10Left3(const QString& Digits)
{
  int sum = 0;
  for (int i = 0; i < Digits.size(); ++i)
    sum += (Digits[i].unicode() - '0') * (i % 2 == 0 ? 3 : 1);
  return QString(QChar('0' + (10 - sum % 10) % 10));
}

void TVXBarcodeImpl25::SetText(const QString& Value)
{
  Text = Value;
  Valid = !Value.isEmpty() && Value.size() <= MaxBarcodeTextLength && AllDigits(Value);
}

void TVXBarcodeImpl25::FilterKey(QChar& Key)
{
  if (!(Key.unicode() < 32 || (Key >= u'0' && Key <= u'9')))
    Key = QChar(0);
}

void TVXBarcodeImpl25::EncodeInterleaved(const QString& FullText, std::string& Modules)
{
  Modules = "2222";
  for (int i = 0; i + 1 < FullText.size(); i += 2) {
    const char* bars = TwoOfFivePatterns[FullText[i].unicode() - '0'];
    const char* spaces = TwoOfFivePatterns[FullText[i + 1].unicode() - '0'];
    for (int k = 0; k < 5; ++k) {
      Modules += NWWidth(bars[k]);
      Modules += NWWidth(spaces[k]);
    }
  }
  Modules += "522";
}

void TVXBarcodeImpl25::Draw(TScaleCanvas& Canvas)
{
  TRect r;
  Layout(Canvas, true, r);
}

void TVXBarcodeImpl25::GetBounds(TScaleCanvas& Canvas, TRect& R) { Layout(Canvas, false, R); }

void TVXBarcodeImpl25::Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R)
{
  if (!BeginLayout(Canvas, DoDraw, R, !Valid))
    return;
  const QString full = GetFullText();
  std::string mods;
  Encode(full, mods);
  // Wide elements at least 2.2 narrow ones while those are under 0.5 mm,
  // 2 from there on (ISO/IEC 16390; the same for standard 2 of 5).
  const TElementWidths u = TwoWidthUnits(Width, mods, 40, 0.1875f, 0.35f, 220, 200);
  const long double bars = u.Sum(mods);
  const float w = float(40 * u.Unit + bars);
  // Ten narrow elements of quiet zone, as the standard asks.
  SetScanSpan(CenterX - (long double)w / 2, u, 20, mods, 20, 20);
  const float th = FitFont(Canvas, full, 10, bars);
  const float h = std::max(7 + th, Height);
  const float top = CenterY - h / 2, left = DotAligned(Canvas, CenterX - w / 2), len = h - 2 - th;
  SetOutline(Canvas, R, left, top, left + w, top + h, Angle);
  if (!DoDraw)
    return;
  FillSymbolBox(Canvas, left, top, w, h);
  TFloatMatrix mat;
  BuildMatrix(mat);
  DrawElements(Canvas, mat, left, u, 20, mods, top + 1, top + 1 + len);
  BeginText(Canvas);
  if (ShowText)
    TextPiece(Canvas, mat, CenterX - Canvas.TextWidthMM(full) / 2, top + 1 + len + 0.5f, full);
  EndText(Canvas);
}

// ------------------------------------------------------------- standard

void TVXBarcodeImplCode25Standard::GetCheckDigit(const QString& AText, QString& Digit)
{
  Digit.clear();
  if (AText.isEmpty() || !AllDigits(AText))
    return;
  int sum = 0;
  for (int p = 0; p < AText.size(); ++p)
    sum += (AText[AText.size() - 1 - p].unicode() - '0') * (p % 2 == 0 ? 3 : 1);
  Digit = QChar('0' + (10 - sum % 10) % 10);
}

QString TVXBarcodeImplCode25Standard::GetFullText()
{
  if (!(Valid && CheckDigit))
    return Text;
  QString d;
  GetCheckDigit(Text, d);
  return Text + d;
}

void TVXBarcodeImplCode25Standard::Encode(const QString& FullText, std::string& Modules)
{
  Modules.clear();
  if (!Valid || !AllDigits(FullText))
    return;
  Modules = "525222";
  for (QChar c : FullText)
    for (const char* p = TwoOfFivePatterns[c.unicode() - '0']; *p; ++p) {
      Modules += NWWidth(*p);
      Modules += '2';
    }
  Modules += "52225";
}

// ------------------------------------------------------------- interleaved

void TVXBarcodeImplCode25Interleaved::GetCheckDigit(const QString& AText, QString& Digit)
{
  Digit.clear();
  if (AText.isEmpty() || !AllDigits(AText))
    return;
  Digit = Mod10Left3(AText.size() % 2 == 0 ? QLatin1Char('0') + AText : AText);
}

QString TVXBarcodeImplCode25Interleaved::GetFullText()
{
  if (!Valid)
    return Text;
  if (CheckDigit) {
    const QString t = Text.size() % 2 == 0 ? QLatin1Char('0') + Text : Text;
    return t + Mod10Left3(t);
  }
  return Text.size() % 2 ? QLatin1Char('0') + Text : Text;
}

void TVXBarcodeImplCode25Interleaved::Encode(const QString& FullText, std::string& Modules)
{
  Modules.clear();
  if (!Valid || !AllDigits(FullText) || FullText.size() % 2)
    return;
  EncodeInterleaved(FullText, Modules);
}

// ------------------------------------------------------------- ITF-14

void TQDBarcodeImplCodeITF14::GetCheckDigit(const QString& AText, QString& Digit)
{
  Digit = AText.size() == 13 && AllDigits(AText) ? Mod10Left3(AText) : QString();
}

QString TQDBarcodeImplCodeITF14::GetFullText()
{
  if (!Valid)
    return Text;
  // The 14th digit is always the GTIN check digit: a leading 0 instead
  // would make a number no scanner accepts as ITF-14.
  if (Text.size() == 13)
    return Text + Mod10Left3(Text);
  if (CheckDigit) {
    const QString t = Text.size() % 2 == 0 ? QLatin1Char('0') + Text : Text;
    return t + Mod10Left3(t);
  }
  return Text.size() % 2 ? QLatin1Char('0') + Text : Text;
}

void TQDBarcodeImplCodeITF14::Encode(const QString& FullText, std::string& Modules)
{
  Modules.clear();
  if (!Valid || !AllDigits(FullText) || FullText.size() % 2)
    return;
  EncodeInterleaved(FullText, Modules);
}

void TQDBarcodeImplCodeITF14::Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R)
{
  if (!BeginLayout(Canvas, DoDraw, R, Text.size() != 13 || !Valid))
    return;
  const QString full = GetFullText();
  std::string mods;
  Encode(full, mods);
  // Wide elements 2.25 to 3 narrow ones at every size (GS1).
  const TElementWidths e = TwoWidthUnits(Width, mods, 40, 0.2475f, 0.6095f, 225, 225);
  const long double bars = e.Sum(mods);
  const float w = float(40 * e.Unit + bars);
  // Ten narrow elements of quiet zone, as the standard asks.
  SetScanSpan(CenterX - (long double)w / 2, e, 20, mods, 20, 20);
  const float th = FitFont(Canvas, full, 10, bars);
  // Heights and bearers in units of half a narrow element.
  const float u = float(e.Unit);
  const float b = 2.1f * u;
  float h;
  if (AECOC)
    h = 62.5f * u + 2 * b + 2 + th;
  else
    h = std::max(31.25f * u + 2 * b + 2 + th, Height);
  const float top = CenterY - h / 2, left = DotAligned(Canvas, CenterX - w / 2), len = h - 2 - 2 * b - th;
  SetOutline(Canvas, R, left, top, left + w, top + h, Angle);
  if (!DoDraw)
    return;
  FillSymbolBox(Canvas, left, top, w, h);
  TFloatMatrix mat;
  BuildMatrix(mat);
  DrawElements(Canvas, mat, left, e, 20, mods, top + 1 + b, top + 1 + b + len);
  // Bearer bars across the whole width, quiet zones included.
  Canvas.GetBrush().Color = clBlack;
  Canvas.GetBrush().Style = platform::BrushStyle::Solid;
  Canvas.GetPen().Color = clBlack;
  Canvas.GetPen().Style = platform::PenStyle::Solid;
  Canvas.FillRotatedRectAbout(left, top + 1, left + w, top + 1 + b, CenterX, CenterY, Angle);
  Canvas.FillRotatedRectAbout(left, top + 1 + b + len, left + w, top + 1 + 2 * b + len, CenterX, CenterY,
                              Angle);
  BeginText(Canvas);
  if (ShowText)
    TextPiece(Canvas, mat, CenterX - Canvas.TextWidthMM(full) / 2, top + 1 + len + 2 * b + 0.5f, full);
  EndText(Canvas);
}
