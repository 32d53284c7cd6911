#include "specials/QDBarcodeImplCode39.h"

#include "core/ScaleCanvas.h"
#include "specials/BarcodeTables.h"

#include <algorithm>
#include <cstring>

namespace {

// Only a to z: other letters have no place in these symbologies and must not
// turn into ones that do ("ß" would become "SS").
QString AsciiUpper(const QString& S)
{
  QString u = S;
  for (QChar& c : u)
    if (c >= u'a' && c <= u'z')
      c = QChar(c.unicode() - 32);
  return u;
}

void UpperKey(QChar& Key)
{
  if (Key >= u'a' && Key <= u'z')
    Key = QChar(Key.unicode() - 32);
}

int IndexIn(const char* Chars, int Count, QChar C)
{
  if (C.unicode() > 127)
    return -1;
  for (int i = 0; i < Count; ++i)
    if (Chars[i] == char(C.unicode()))
      return i;
  return -1;
}

// Narrow 2 units, wide 5.
void AppendNW(std::string& Modules, const char* Pattern)
{
  for (const char* p = Pattern; *p; ++p)
    Modules += *p == 'w' ? '5' : '2';
}

bool AllIn(const QString& S, const char* Allowed)
{
  return std::all_of(S.begin(), S.end(), [&](QChar c) {
    return c.unicode() < 128 && c.unicode() != 0 && std::strchr(Allowed, char(c.unicode())) != nullptr;
  });
}

bool KeyAllowed(QChar Key, const char* Allowed)
{
  return Key.unicode() < 32 || (Key.unicode() < 128 && std::strchr(Allowed, char(Key.unicode())) != nullptr);
}

constexpr const char* Code39Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr const char* CodabarData = "0123456789-$:/.+";

bool IsStartStop(QChar C) { return C >= u'A' && C <= u'D'; }

} // namespace

// ------------------------------------------------------------- Code 39

int TQDBarcodeImplCode39::Code39Value(QChar C) { return IndexIn(Code39Chars, 44, C); }

void TQDBarcodeImplCode39::SetText(const QString& Value)
{
  Text = AsciiUpper(Value);
  Valid = !Text.isEmpty() && Text.size() <= MaxBarcodeTextLength && AllIn(Text, Code39Set);
}

void TQDBarcodeImplCode39::FilterKey(QChar& Key)
{
  UpperKey(Key);
  if (!KeyAllowed(Key, Code39Set))
    Key = QChar(0);
}

void TQDBarcodeImplCode39::GetCheckDigit(const QString& AText, QString& Digit)
{
  Digit.clear();
  int sum = 0;
  for (QChar c : AsciiUpper(AText)) {
    const int v = Code39Value(c);
    if (v < 0 || v > 42)
      return;
    sum += v;
  }
  Digit = QChar(Code39Chars[sum % 43]);
}

QString TQDBarcodeImplCode39::GetFullText()
{
  QString full = Text;
  if (Valid && CheckDigit) {
    QString d;
    GetCheckDigit(Text, d);
    full += d;
  }
  return full;
}

void TQDBarcodeImplCode39::Encode(const QString& FullText, std::string& Modules)
{
  Modules.clear();
  const QString s = QLatin1Char('*') + FullText + QLatin1Char('*');
  for (int i = 0; i < s.size(); ++i) {
    const int v = Code39Value(s[i]);
    if (v < 0) {
      Modules.clear();
      return;
    }
    AppendNW(Modules, Code39Patterns[v]);
    if (i + 1 < s.size())
      Modules += '2';
  }
}

void TQDBarcodeImplCode39::Draw(TScaleCanvas& Canvas)
{
  TRect r;
  Layout(Canvas, true, r);
}

void TQDBarcodeImplCode39::GetBounds(TScaleCanvas& Canvas, TRect& R) { Layout(Canvas, false, R); }

void TQDBarcodeImplCode39::Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R)
{
  if (!BeginLayout(Canvas, DoDraw, R, !Valid))
    return;
  const QString full = GetFullText();
  std::string mods;
  Encode(full, mods);
  // Wide elements at least 2.2 narrow ones while those are under 0.5 mm,
  // 2 from there on (ISO/IEC 16388).
  const TElementWidths u = TwoWidthUnits(Width, mods, 40, 0.15f, 0.5f, 220, 200);
  const long double bars = u.Sum(mods);
  const float w = float(40 * u.Unit + bars);
  // Ten narrow elements of quiet zone, as the standard asks.
  SetScanSpan(CenterX - (long double)w / 2, u, 20, mods, 20, 20);
  const float th = FitFont(Canvas, full, 10, bars);
  const float h = std::max(7 + th, Height);
  // Drawn in the laid-out box: a lower requested box would turn the bars
  // upward.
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
    TextPiece(Canvas, mat, CenterX - Canvas.TextWidthMM(full) / 2, top + 1 + len, full);
  EndText(Canvas);
}

// ------------------------------------------------------------- Code 93

int TVXBarcodeImplCode93::Code93Value(QChar C) { return IndexIn(Code93Chars, 47, C); }

void TVXBarcodeImplCode93::SetText(const QString& Value)
{
  Text = AsciiUpper(Value);
  Valid = !Text.isEmpty() && Text.size() <= MaxBarcodeTextLength && AllIn(Text, Code39Set);
}

void TVXBarcodeImplCode93::FilterKey(QChar& Key)
{
  UpperKey(Key);
  if (!KeyAllowed(Key, Code39Set))
    Key = QChar(0);
}

void TVXBarcodeImplCode93::GetCheckDigit(const QString& AText, QString& Digit)
{
  Digit.clear();
  const QString t = AsciiUpper(AText);
  long long c = 0, k = 0;
  for (int p = 1; p <= t.size(); ++p) {
    const int v = Code93Value(t[t.size() - p]);
    if (v < 0 || v > 42)
      return;
    c += (long long)((p - 1) % 20 + 1) * v;
    k += (long long)(p % 15 + 1) * v;
  }
  const int cv = int(c % 47);
  const int kv = int((cv + k) % 47);
  Digit = QString(QChar(Code93Chars[cv])) + QChar(Code93Chars[kv]);
}

// C and K are part of the symbology: a symbol without them is read by no
// scanner, so they are added whatever the check-digit setting says.
QString TVXBarcodeImplCode93::GetFullText()
{
  QString full = Text;
  if (Valid) {
    QString d;
    GetCheckDigit(Text, d);
    full += d;
  }
  return full;
}

void TVXBarcodeImplCode93::Encode(const QString& FullText, std::string& Modules)
{
  Modules = Code93Start;
  for (QChar c : FullText) {
    const int v = Code93Value(c);
    if (v < 0) {
      Modules.clear();
      return;
    }
    Modules += Code93Patterns[v];
  }
  Modules += Code93Stop;
}

void TVXBarcodeImplCode93::Draw(TScaleCanvas& Canvas)
{
  TRect r;
  Layout(Canvas, true, r);
}

void TVXBarcodeImplCode93::GetBounds(TScaleCanvas& Canvas, TRect& R) { Layout(Canvas, false, R); }

void TVXBarcodeImplCode93::Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R)
{
  if (!BeginLayout(Canvas, DoDraw, R, !Valid))
    return;
  const QString full = GetFullText();
  std::string mods;
  Encode(full, mods);
  const int s = ModuleSum(mods);
  const float m = UnitSize(Width, s + 20, 0.3f, 0.7f);
  const float w = float((long double)(s + 20) * m);
  SetScanSpan(CenterX - (long double)w / 2, m, 10, mods, 10, 10);
  const float th = FitFont(Canvas, full, 10, (long double)s * m);
  const float h = std::max(std::max(20.0f, float(s * (long double)m / 4)) + 2 + th, Height);
  const float top = CenterY - h / 2, left = DotAligned(Canvas, CenterX - w / 2), len = h - 2 - th;
  SetOutline(Canvas, R, left, top, left + w, top + h, Angle);
  if (!DoDraw)
    return;
  FillSymbolBox(Canvas, left, top, w, h);
  TFloatMatrix mat;
  BuildMatrix(mat);
  DrawElements(Canvas, mat, left, m, 10, mods, top + 1, top + 1 + len);
  BeginText(Canvas);
  if (ShowText)
    TextPiece(Canvas, mat, CenterX - Canvas.TextWidthMM(Text) / 2, top + 1 + len, Text);
  EndText(Canvas);
}

// ------------------------------------------------------------- Codabar

int TQDBarcodeImplCodeCodabar::CodabarValue(QChar C) { return IndexIn(CodabarChars, 20, C); }

void TQDBarcodeImplCodeCodabar::SetText(const QString& Value)
{
  Text = AsciiUpper(Value);
  QString inner = Text;
  if (!inner.isEmpty() && IsStartStop(inner.front()))
    inner.remove(0, 1);
  if (!inner.isEmpty() && IsStartStop(inner.back()))
    inner.chop(1);
  Valid = !Text.isEmpty() && Text.size() <= MaxBarcodeTextLength && AllIn(inner, CodabarData);
}

void TQDBarcodeImplCodeCodabar::FilterKey(QChar& Key)
{
  UpperKey(Key);
  if (!KeyAllowed(Key, "0123456789-$:/.+ABCD"))
    Key = QChar(0);
}

void TQDBarcodeImplCodeCodabar::GetCheckDigit(const QString& AText, QString& Digit)
{
  Digit.clear();
  int s = 0;
  for (QChar c : AsciiUpper(AText)) {
    const int v = CodabarValue(c);
    if (v < 0)
      return;
    s += v;
  }
  Digit = QChar(CodabarChars[(16 - s % 16) % 16]);
}

QString TQDBarcodeImplCodeCodabar::GetFullText()
{
  if (Text.isEmpty() || !IsStartStop(Text.front()))
    SetText(QLatin1Char('A') + Text);
  // A lone letter is the start; it needs a stop too.
  if (!IsStartStop(Text.back()) || Text.size() == 1)
    SetText(Text + QLatin1Char('A'));
  return Text;
}

void TQDBarcodeImplCodeCodabar::Encode(const QString& FullText, std::string& Modules)
{
  Modules.clear();
  if (FullText.size() < 2)
    return;
  QString d;
  GetCheckDigit(FullText, d);
  if (d.isEmpty())
    return;
  const QString s = FullText.left(FullText.size() - 1) + d + FullText.back();
  for (int i = 0; i < s.size(); ++i) {
    AppendNW(Modules, CodabarPatterns[CodabarValue(s[i])]);
    if (i + 1 < s.size())
      Modules += '2';
  }
}

void TQDBarcodeImplCodeCodabar::Draw(TScaleCanvas& Canvas)
{
  TRect r;
  Layout(Canvas, true, r);
}

void TQDBarcodeImplCodeCodabar::GetBounds(TScaleCanvas& Canvas, TRect& R) { Layout(Canvas, false, R); }

void TQDBarcodeImplCodeCodabar::Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R)
{
  if (!BeginLayout(Canvas, DoDraw, R, !Valid))
    return;
  const QString full = GetFullText();
  const QString printed = full.mid(1, full.size() - 2);
  std::string mods;
  Encode(full, mods);
  // Wide elements at least 2.25 narrow ones while those are under 0.5 mm,
  // 2 from there on (EN 798).
  const TElementWidths u = TwoWidthUnits(Width, mods, 40, 0.15f, 0.5f, 225, 200);
  const long double bars = u.Sum(mods);
  const float w = float(40 * u.Unit + bars);
  // Ten narrow elements of quiet zone, as the standard asks.
  SetScanSpan(CenterX - (long double)w / 2, u, 20, mods, 20, 20);
  const float th = FitFont(Canvas, printed, 10, bars);
  const float h = std::max(7 + th, Height);
  // Drawn in the laid-out box: a lower requested box would turn the bars
  // upward.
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
    TextPiece(Canvas, mat, CenterX - Canvas.TextWidthMM(printed) / 2, top + 1 + len, printed);
  EndText(Canvas);
}
