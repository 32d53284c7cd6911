#include "specials/QDBarcodeImplCode128.h"

#include "core/ScaleCanvas.h"
#include "specials/BarcodeTables.h"

#include <algorithm>

namespace {

constexpr int CodeC = 99;
constexpr int CodeB = 100;
constexpr int Fnc1 = 102;
constexpr int StartB = 104;
constexpr int StartC = 105;

bool IsDigit(QChar C) { return C >= u'0' && C <= u'9'; }

bool IsAllDigits(const QString& S)
{
  return std::all_of(S.begin(), S.end(), [](QChar c) { return IsDigit(c); });
}

// Digits from From on.
int DigitRun(const QString& S, int From)
{
  int n = 0;
  while (From + n < S.size() && IsDigit(S[From + n]))
    ++n;
  return n;
}

// The run made even; 1 when shorter than 2.
int DigitRunLength(const QString& S, int From)
{
  const int n = DigitRun(S, From);
  return n < 2 ? 1 : n - n % 2;
}

int PairValue(const QString& S, int From)
{
  return (S[From].unicode() - '0') * 10 + (S[From + 1].unicode() - '0');
}

bool ValidText(const QString& S)
{
  if (S.isEmpty() || S.size() > MaxBarcodeTextLength)
    return false;
  return std::all_of(S.begin(), S.end(), [](QChar c) { return TQDBarcodeImplCode128::SetBValue(c) >= 0; });
}

} // namespace

int TQDBarcodeImplCode128::SetBValue(QChar Ch)
{
  const char16_t c = Ch.unicode();
  if (c >= 32 && c <= 126)
    return c - 32;
  for (const TCode128Extra& e : Code128German)
    if (e.Ch == c)
      return e.Value;
  return -1;
}

void TQDBarcodeImplCode128::SetText(const QString& Value)
{
  Text = Value;
  Valid = ValidText(Value);
}

void TQDBarcodeImplCode128::FilterKey(QChar& Key)
{
  if (Key.unicode() >= 32 && SetBValue(Key) < 0)
    Key = QChar(0);
}

void TQDBarcodeImplCode128::EncodeNumeric(const QString& S, std::vector<int>& V) const
{
  V.push_back(StartC);
  if (IsEAN128())
    V.push_back(Fnc1);
  const int n = S.size();
  for (int i = 0; i + 1 < n; i += 2)
    V.push_back(PairValue(S, i));
  if (n % 2) {
    V.push_back(CodeB);
    V.push_back(SetBValue(S[n - 1]));
  }
}

void TQDBarcodeImplCode128::EncodeMixed(const QString& S, std::vector<int>& V) const
{
  bool inC = false;
  const int n = S.size();
  int i = 0;
  while (i < n) {
    const int r = DigitRunLength(S, i);
    if (i == 0) {
      inC = r >= 4;
      V.push_back(inC ? StartC : StartB);
      if (IsEAN128())
        V.push_back(Fnc1);
    }
    const bool runToEnd = i + DigitRun(S, i) == n;
    if (r >= 6 || (r == 4 && runToEnd) || (i == 0 && r >= 4)) {
      if (!inC)
        V.push_back(CodeC);
      inC = true;
      for (int k = 0; k < r; k += 2)
        V.push_back(PairValue(S, i + k));
      i += r;
      continue;
    }
    if (S[i] == QChar(FNC1)) {
      V.push_back(Fnc1); // the same value in both code sets
    } else {
      if (inC)
        V.push_back(CodeB);
      inC = false;
      V.push_back(SetBValue(S[i]));
    }
    ++i;
  }
}

std::vector<int> TQDBarcodeImplCode128::EncodeValues(const QString& FullText) const
{
  const QString s = EncoderInput(FullText);
  std::vector<int> v;
  v.reserve(s.size() + 8);
  if (IsAllDigits(s))
    EncodeNumeric(s, v);
  else
    EncodeMixed(s, v);
  long long sum = v[0];
  for (size_t p = 1; p < v.size(); ++p)
    sum += (long long)p * v[p];
  v.push_back(int(sum % 103));
  return v;
}

std::string TQDBarcodeImplCode128::EncodeCode128(const QString& FullText) const
{
  std::string m;
  for (int v : EncodeValues(FullText))
    m += Code128Patterns[v];
  m += Code128Stop;
  m += '2';
  return m;
}

void TQDBarcodeImplCode128::Draw(TScaleCanvas& Canvas)
{
  TRect r;
  Layout(Canvas, true, r);
}

void TQDBarcodeImplCode128::GetBounds(TScaleCanvas& Canvas, TRect& R) { Layout(Canvas, false, R); }

void TQDBarcodeImplCode128::Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R)
{
  if (!BeginLayout(Canvas, DoDraw, R, !Valid))
    return;
  const std::string mods = EncodeCode128(GetFullText());
  const int s = ModuleSum(mods);
  const float m = UnitSize(Width, s + 40, MinModule(), 0.5f);
  const float w = float((long double)(s + 40) * m);
  // The standard's quiet zone is 10 modules; the layout keeps 20.
  SetScanSpan(CenterX - (long double)w / 2, m, 20, mods, 10, 10);
  const float th = FitFont(Canvas, Text, 10, (long double)s * m);
  const float h = std::max(7 + th, Height);
  // Drawn in the laid-out box: a lower requested box would turn the bars
  // upward.
  const float top = CenterY - h / 2;
  const float left = DotAligned(Canvas, CenterX - w / 2);
  const float len = h - 2 - th;
  SetOutline(Canvas, R, left, top, left + w, top + h, Angle);
  if (!DoDraw)
    return;
  FillSymbolBox(Canvas, left, top, w, h);
  TFloatMatrix mat;
  BuildMatrix(mat);
  DrawElements(Canvas, mat, left, m, 20, mods, top + 1, top + 1 + len);
  BeginText(Canvas);
  if (ShowText)
    TextPiece(Canvas, mat, CenterX - Canvas.TextWidthMM(Text) / 2, top + 1 + len, Text);
  EndText(Canvas);
}

// ------------------------------------------------------------- EAN 128

namespace {

// Application identifiers whose data has a length fixed by the standard,
// by their first two digits.
bool PredefinedLength(const QString& AI)
{
  if (AI.size() < 2 || !IsDigit(AI[0]) || !IsDigit(AI[1]))
    return false;
  const int p = (AI[0].unicode() - '0') * 10 + (AI[1].unicode() - '0');
  return p <= 4 || (p >= 11 && p <= 20) || (p >= 31 && p <= 36) || p == 41;
}

} // namespace

QString TQDBarcodeImplEAN128::StripParentheses(const QString& T)
{
  QString out;
  out.reserve(T.size());
  QString ai, lastAI;
  bool inAI = false, haveField = false, pendingFnc1 = false;
  for (QChar c : T) {
    if (c == u'(') {
      if (haveField && !PredefinedLength(lastAI))
        pendingFnc1 = true;
      inAI = true;
      ai.clear();
      continue;
    }
    if (c == u')') {
      if (inAI) {
        lastAI = ai;
        haveField = true;
        inAI = false;
      }
      continue;
    }
    if (pendingFnc1 && !out.isEmpty())
      out += QChar(FNC1);
    pendingFnc1 = false;
    out += c;
    if (inAI)
      ai += c;
  }
  return out;
}

void TQDBarcodeImplEAN128::SetText(const QString& Value)
{
  TQDBarcodeImplCode128::SetText(Value);
  // Parentheses alone would leave nothing to carry.
  if (Valid)
    Valid = !StripParentheses(Value).isEmpty();
}
