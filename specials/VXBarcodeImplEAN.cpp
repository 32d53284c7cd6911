#include "specials/VXBarcodeImplEAN.h"

#include "core/ScaleCanvas.h"
#include "specials/BarcodeTables.h"

#include <algorithm>

// ------------------------------------------------------------- shared

bool TEANUPCImpl::AllDigits(const QString& S)
{
  for (QChar c : S)
    if (c < u'0' || c > u'9')
      return false;
  return true;
}

QString TEANUPCImpl::Mod10(const QString& Digits, bool Odd3)
{
  int sum = 0;
  for (int i = 0; i < Digits.size(); ++i) {
    const int d = Digits[i].unicode() - '0';
    sum += ((i % 2 == 0) == Odd3) ? 3 * d : d;
  }
  return QString(QChar('0' + (10 - sum % 10) % 10));
}

void TEANUPCImpl::AppendDigit(std::string& Modules, QChar Digit, char Set)
{
  const int d = Digit.unicode() - '0';
  Modules += Set == 'G' ? EanGCodes[d] : EanLCodes[d];
}

void TEANUPCImpl::SetAddOn(const QString& Value)
{
  AddOn = Value;
  AddOnValid = (Value.size() == 2 || Value.size() == 5) && AllDigits(Value);
}

void TEANUPCImpl::FilterKey(QChar& Key)
{
  if (!(Key.unicode() < 32 || (Key >= u'0' && Key <= u'9')))
    Key = QChar(0);
}

void TEANUPCImpl::EncodeAddOn(std::string& Modules) const
{
  // A 10-module gap, the add-on's start and its digits with separators.
  Modules += "505";
  Modules += "112";
  const char* parity;
  if (AddOn.size() == 2) {
    parity = AddOn2Parity[AddOn.toInt() % 4];
  } else {
    int d[5];
    for (int i = 0; i < 5; ++i)
      d[i] = AddOn[i].unicode() - '0';
    parity = AddOn5Parity[((d[0] + d[2] + d[4]) * 3 + (d[1] + d[3]) * 9) % 10];
  }
  for (int i = 0; i < AddOn.size(); ++i) {
    if (i > 0)
      Modules += "11";
    AppendDigit(Modules, AddOn[i], parity[i]);
  }
}

void TEANUPCImpl::Encode(const QString& FullText, std::string& Modules)
{
  Modules.clear();
  if (!Valid || FullText.isEmpty())
    return;
  EncodeMain(FullText, Modules);
  if (AddOnValid)
    EncodeAddOn(Modules);
}

void TEANUPCImpl::Draw(TScaleCanvas& Canvas)
{
  TRect r;
  Layout(Canvas, true, r);
}

void TEANUPCImpl::GetBounds(TScaleCanvas& Canvas, TRect& R) { Layout(Canvas, false, R); }

void TEANUPCImpl::Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R)
{
  if (!BeginLayout(Canvas, DoDraw, R, Rejected()))
    return;
  const TFamily& fam = Family();
  const QString full = GetFullText();
  std::string mods;
  Encode(full, mods);
  const int s = ModuleSum(mods);
  // 0.25 mm: two dots of a 203-dpi label printer, the module those print and
  // scanners read; 0.27 mm would take three there and make a UPC-A 43 mm wide.
  const float m = UnitSize(Width, s + 20, 0.25f, 0.66f);
  const float w = float((long double)(s + 20) * m);
  // The standard's quiet zones, which differ from the layout's 10 modules;
  // after an add-on 5 modules.
  SetScanSpan(CenterX - (long double)w / 2, m, 10, mods, fam.QuietLeft, AddOnValid ? 5 : fam.QuietRight);
  int fit = s - fam.FitLess;
  if (AddOnValid)
    fit -= AddOn.size() == 2 ? 30 : 56;
  const float th = FitFont(Canvas, full, 12, (long double)fit * m);
  const float textPart = ShowText ? th + 0.1f : 0;
  float h;
  if (AECOC)
    h = fam.AecocModules * m + 2 + textPart;
  else
    h = std::max(30 * m + 2 + textPart, Height);
  const float top = CenterY - h / 2;
  const float left = DotAligned(Canvas, CenterX - w / 2);
  const float len = h - 2 - (ShowText ? th : 0);
  SetOutline(Canvas, R, left, top, left + w, top + h, Angle);
  if (!DoDraw)
    return;

  FillSymbolBox(Canvas, left, top, w, h);
  TFloatMatrix mat;
  BuildMatrix(mat);
  // A text's height is its font's, whatever the characters: "Xy" and "88"
  // measure as the full text does.
  const float g = ShowText ? th / 2 : 0;
  const bool lower = ShowText || fam.AddOnLowerAlways;
  const float a = ShowText ? th : lower ? Canvas.TextHeightMM(QStringLiteral("88")) : 0;
  const float y1 = top + 1, y2 = top + 1 + len;
  DrawElements(Canvas, mat, left, m, 10, mods, y1, y2, [&](int Index, float& Y1, float& Y2) {
    if (ShowText)
      for (const int* e = fam.Extended; *e; e += 2)
        if (Index >= e[0] && Index <= e[1]) {
          Y2 += g;
          break;
        }
    if (lower && Index >= fam.AddOnFrom)
      Y1 += a;
  });

  if (!ShowText)
    return;
  BeginText(Canvas);
  const float textTop = top + len + 1.1f;
  for (int i = 0; i < fam.PieceCount; ++i) {
    const TPiece& p = fam.Pieces[i];
    const QString piece = full.mid(p.First - 1, p.Count);
    const float tw = Canvas.TextWidthMM(piece);
    const float x = left + p.Anchor * m;
    TextPiece(Canvas, mat, p.RightAligned ? x - 0.3f - tw : x - tw / 2, textTop, piece);
  }
  if (AddOnValid) {
    const float x = left + (AddOn.size() == 2 ? fam.AddOn2Anchor : fam.AddOn5Anchor) * m;
    TextPiece(Canvas, mat, x - Canvas.TextWidthMM(AddOn) / 2, top + 0.8f, AddOn);
  }
  EndText(Canvas);
}

namespace {

// Ranges (1-based elements) of the bars that reach lower under the text.
constexpr int Ean13Extended[] = {1, 4, 28, 32, 56, 1 << 30, 0};
constexpr int Ean8Extended[] = {1, 4, 20, 24, 41, 1 << 30, 0};
constexpr int UpcAExtended[] = {1, 8, 28, 32, 53, 59, 0};
constexpr int UpcEExtended[] = {1, 4, 28, 33, 0};

} // namespace

// ------------------------------------------------------------- EAN-13

void TVXBarcodeImplCodeEAN13::SetText(const QString& Value)
{
  Text = Value;
  Valid = AllDigits(Value) &&
          (Value.size() == 12 || (Value.size() == 13 && Mod10(Value.left(12), false) == Value.right(1)));
}

void TVXBarcodeImplCodeEAN13::GetCheckDigit(const QString& AText, QString& Digit)
{
  Digit = AText.size() == 12 && AllDigits(AText) ? Mod10(AText, false) : QString();
}

QString TVXBarcodeImplCodeEAN13::GetFullText()
{
  if (!Valid)
    return QString();
  return Text.size() == 12 ? Text + Mod10(Text, false) : Text;
}

const TEANUPCImpl::TFamily& TVXBarcodeImplCodeEAN13::Family() const
{
  static const TPiece pieces[] = {{1, 1, 10, true}, {2, 6, 34.5f, false}, {8, 6, 80.5f, false}};
  static const TFamily f = {15, 79.58f, Ean13Extended, 61, false, pieces, 3, 125, 138, 11, 7};
  return f;
}

void TVXBarcodeImplCodeEAN13::EncodeMain(const QString& T, std::string& Modules)
{
  const char* parity = Ean13Parity[T[0].unicode() - '0'];
  Modules += "111";
  for (int i = 1; i <= 6; ++i)
    AppendDigit(Modules, T[i], parity[i - 1]);
  Modules += "11111";
  for (int i = 7; i <= 12; ++i)
    AppendDigit(Modules, T[i], 'R');
  Modules += "111";
}

// ------------------------------------------------------------- EAN-8

void TVXBarcodeImplCodeEAN8::SetText(const QString& Value)
{
  Text = Value;
  Valid = AllDigits(Value) &&
          (Value.size() == 7 || (Value.size() == 8 && Mod10(Value.left(7), true) == Value.right(1)));
}

void TVXBarcodeImplCodeEAN8::GetCheckDigit(const QString& AText, QString& Digit)
{
  Digit = AText.size() == 7 && AllDigits(AText) ? Mod10(AText, true) : QString();
}

QString TVXBarcodeImplCodeEAN8::GetFullText()
{
  if (!Valid)
    return QString();
  return Text.size() == 7 ? Text + Mod10(Text, true) : Text;
}

const TEANUPCImpl::TFamily& TVXBarcodeImplCodeEAN8::Family() const
{
  static const TPiece pieces[] = {{1, 4, 27.5f, false}, {5, 4, 60.5f, false}};
  static const TFamily f = {15, 64.58f, Ean8Extended, 45, false, pieces, 2, 98, 111, 7, 7};
  return f;
}

void TVXBarcodeImplCodeEAN8::EncodeMain(const QString& T, std::string& Modules)
{
  Modules += "111";
  for (int i = 0; i < 4; ++i)
    AppendDigit(Modules, T[i], 'L');
  Modules += "11111";
  for (int i = 4; i < 8; ++i)
    AppendDigit(Modules, T[i], 'R');
  Modules += "111";
}

// ------------------------------------------------------------- UPC-A

void TQDBarcodeImplCodeUPC_A::SetText(const QString& Value)
{
  Text = Value;
  Valid = Value.size() == 11 && AllDigits(Value);
}

void TQDBarcodeImplCodeUPC_A::GetCheckDigit(const QString& AText, QString& Digit)
{
  Digit = AText.size() == 11 && AllDigits(AText) ? Mod10(AText, true) : QString();
}

QString TQDBarcodeImplCodeUPC_A::GetFullText() { return Valid ? Text + Mod10(Text, true) : QString(); }

const TEANUPCImpl::TFamily& TQDBarcodeImplCodeUPC_A::Family() const
{
  static const TPiece pieces[] = {
    {1, 1, 10, true}, {2, 5, 37.5f, false}, {7, 5, 78.5f, false}, {12, 1, 107.5f, false}};
  static const TFamily f = {13, 79.58f, UpcAExtended, 61, false, pieces, 4, 125, 138, 9, 9};
  return f;
}

void TQDBarcodeImplCodeUPC_A::EncodeMain(const QString& T, std::string& Modules)
{
  Modules += "111";
  for (int i = 0; i < 6; ++i)
    AppendDigit(Modules, T[i], 'L');
  Modules += "11111";
  for (int i = 6; i < 12; ++i)
    AppendDigit(Modules, T[i], 'R');
  Modules += "111";
}

// ------------------------------------------------------------- UPC-E

void TQDBarcodeImplCodeUPC_E::SetText(const QString& Value)
{
  Text = Value;
  if (Text.size() == 6 && AllDigits(Text))
    Text.prepend(u'0');
  Valid = Text.size() == 7 && AllDigits(Text);
}

QString TQDBarcodeImplCodeUPC_E::ExpandToUPCA(const QString& S)
{
  const QChar ns = S[0], last = S[6];
  const QString d = S.mid(1, 5);
  QString a;
  switch (last.unicode()) {
  case '0':
  case '1':
  case '2': a = d.left(2) + last + QStringLiteral("0000") + d.mid(2, 3); break;
  case '3': a = d.left(3) + QStringLiteral("00000") + d.mid(3, 2); break;
  case '4': a = d.left(4) + QStringLiteral("00000") + d.mid(4, 1); break;
  default: a = d + QStringLiteral("0000") + last; break;
  }
  return ns + a;
}

void TQDBarcodeImplCodeUPC_E::GetCheckDigit(const QString& AText, QString& Digit)
{
  Digit.clear();
  QString t = AText;
  if (t.size() == 6)
    t.prepend(u'0');
  if (t.size() == 7 && AllDigits(t) && Text.startsWith(u'0'))
    Digit = Mod10(ExpandToUPCA(t), true);
}

QString TQDBarcodeImplCodeUPC_E::GetFullText()
{
  if (!Valid)
    return QString();
  return Text + Mod10(ExpandToUPCA(Text), true);
}

bool TQDBarcodeImplCodeUPC_E::Rejected() const
{
  if (!Text.startsWith(u'0') || Text.size() <= 6)
    return true;
  // A number the shorter rules would have taken cannot come back from the
  // scanner in this form.
  const QChar last = Text[Text.size() - 1];
  if (last == u'3' && Text[3] >= u'0' && Text[3] <= u'2')
    return true;
  if (last == u'4' && Text[4] == u'0')
    return true;
  if (last >= u'5' && last <= u'9' && Text[5] == u'0')
    return true;
  return !Valid;
}

const TEANUPCImpl::TFamily& TQDBarcodeImplCodeUPC_E::Family() const
{
  static const TPiece pieces[] = {{1, 1, 10, true}, {2, 6, 34.5f, false}, {8, 1, 63.5f, false}};
  static const TFamily f = {9, 64.58f, UpcEExtended, 34, true, pieces, 3, 81, 94, 9, 7};
  return f;
}

void TQDBarcodeImplCodeUPC_E::EncodeMain(const QString& T, std::string& Modules)
{
  const char* parity = UpcEParity[T[7].unicode() - '0'];
  Modules += "111";
  for (int i = 1; i <= 6; ++i)
    AppendDigit(Modules, T[i], parity[i - 1]);
  Modules += "111111";
}
