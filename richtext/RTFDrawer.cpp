#include "richtext/RTFDrawer.h"

#include "core/Numerics.h"
#include "core/ScaleCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsText(const TRTFToken& T) { return T.Kind == tkWord || T.Kind == tkField; }

// The sine and cosine of the angle last used, shared by all drawers.
struct TRotationCache
{
  float Angle = 0;
  double Cos = 1;
  double Sin = 0;
};
TRotationCache RotationCache;

// Neighbouring tokens of one format on one upright line go to the canvas
// as one run of text, each character where its token and its measured
// advances put it, as each token alone would stand. A printed page keeps
// the frame of every run it is given (its font, colour and state, some 70
// bytes) until it ends: a line of words costs that once, not once a word
// and once a blank. A token alone is drawn as before: a word by its
// advances, a blank as the font sets it.
class TTokenRun
{
public:
  explicit TTokenRun(TScaleCanvas& Canvas) : FCanvas(Canvas), FOrigin(Canvas.XToDevice(0)) {}

  // Whether T, drawn as Text at the device point P, joins what is pending.
  bool Continues(const TRTFToken& T, const QString& Text, TPoint P, bool PerCharacter, bool Upright) const
  {
    return !FText.isEmpty() && FJoinable && Joinable(T, Text, PerCharacter, Upright) && T.Format == FFormat &&
           P.Y == FStart.Y && P.X >= FX.back();
  }
  // Takes T in; the canvas has its format (what was pending was drawn
  // before it was set, unless T continues it).
  void Add(const TRTFToken& T, const QString& Text, TPoint P, bool PerCharacter, bool Upright)
  {
    if (Text.isEmpty())
      return;
    if (FText.isEmpty()) {
      FFormat = T.Format;
      FStart = P;
      FJoinable = Joinable(T, Text, PerCharacter, Upright);
      FAlone = !PerCharacter;
    } else {
      FAlone = false;
    }
    for (qsizetype k = 0; k < Text.size(); ++k)
      FX.push_back(PerCharacter && k > 0 ? P.X + Advance(T, k - 1) : P.X);
    FEnd = PerCharacter ? P.X + Advance(T, Text.size() - 1) : P.X;
    FText += Text;
  }
  void Flush()
  {
    if (FText.isEmpty())
      return;
    if (FAlone) {
      FCanvas.Canvas->TextOut(FStart.X, FStart.Y, FText);
    } else {
      std::vector<int> Dx(FX.size());
      for (size_t k = 0; k < FX.size(); ++k)
        Dx[k] = (k + 1 < FX.size() ? FX[k + 1] : FEnd) - FX[k];
      FCanvas.Canvas->ExtTextOut(FStart.X, FStart.Y, 0, nullptr, FText, Dx.data());
    }
    FText.clear();
    FX.clear();
  }

private:
  static bool Joinable(const TRTFToken& T, const QString& Text, bool PerCharacter, bool Upright)
  {
    return Upright && (PerCharacter ? T.Advances.size() >= size_t(Text.size()) : Text.size() == 1);
  }
  // Device distance from the token's start to the end of its unit K, from
  // the measured advances, rounded so that the device position never
  // drifts from the mm position.
  int Advance(const TRTFToken& T, qsizetype K) const
  {
    return size_t(K) < T.Advances.size() ? FCanvas.XToDevice(T.Advances[size_t(K)]) - FOrigin : 0;
  }

  TScaleCanvas& FCanvas;
  const int FOrigin;
  TRTFFormat FFormat;
  TPoint FStart;
  QString FText;
  std::vector<int> FX; // device x of each UTF-16 unit
  int FEnd = 0;        // device x after the last
  bool FJoinable = false;
  bool FAlone = false; // one blank: drawn as the font sets it
};

} // namespace

void TRTFDrawer::SetRTF(const QByteArray& Rtf)
{
  FLines.clear();
  FTotalHeight = 0;
  FLastWidth = -1.0;
  TRTFBasicDrawer::SetRTF(Rtf);
  FLastWidth = -1.0;
}

void TRTFDrawer::AssignParsed(const TRTFBasicDrawer& Source)
{
  Clear();
  TRTFBasicDrawer::AssignParsed(Source);
  FLastWidth = -1.0;
}

void TRTFDrawer::Clear()
{
  FLines.clear();
  FTotalHeight = 0;
  TRTFBasicDrawer::Clear();
}

qint64 TRTFDrawer::ParsedBytes() const
{
  return TRTFBasicDrawer::ParsedBytes() + TDrawingCache::HeapBytes(FLines);
}

void TRTFDrawer::LetGo()
{
  std::vector<TRTFLine>().swap(FLines);
  FTotalHeight = 0;
  FLastWidth = -1.0;
  TRTFBasicDrawer::LetGo();
}

void TRTFDrawer::Layout(float Width)
{
  FLines.clear();
  FTotalHeight = 0;
  const auto& T = Tokens();
  if (T.empty() || Width < 0)
    return;
  const int Count = int(T.size());
  int LineStart = 0;
  int LastBreak = 0;
  float Run = 0;
  uint8_t Alignment = raLeft;

  // A line of tokens A..B, unless they are all alignment changes.
  auto MakeLine = [&](int A, int B) -> TRTFLine* {
    bool Any = false;
    for (int k = A; k <= B && !Any; ++k)
      Any = T[size_t(k)].Kind != tkAlignment;
    if (!Any)
      return nullptr;
    TRTFLine L;
    L.First = A;
    L.Last = B;
    L.Alignment = Alignment;
    FLines.push_back(L);
    return &FLines.back();
  };
  // "Greater than" in the precision the sums were made in: an exact fit stays.
  auto Exceeds = [&](float W) { return double(Run) + double(W) > double(Width); };

  for (int i = 0; i < Count; ++i) {
    const TRTFToken& Tk = T[size_t(i)];
    switch (Tk.Kind) {
    case tkParagraphEnd:
      if (TRTFLine* L = MakeLine(LineStart, i))
        L->LastOfParagraph = true;
      Run = 0;
      LineStart = LastBreak = i + 1;
      break;
    case tkAlignment: Alignment = Tk.Alignment; break;
    case tkBreak:
      if (Exceeds(Tk.Width)) {
        // The break where the line is cut belongs to no line.
        MakeLine(LineStart, i - 1);
        Run = 0;
        LineStart = LastBreak = i + 1;
      } else {
        LastBreak = i;
        Run += Tk.Width;
      }
      break;
    default: // words and fields
      if (Exceeds(Tk.Width)) {
        if (LastBreak == LineStart) {
          // No break since the line began: the word starts the next line
          // (and stays whole there even when wider than the box).
          MakeLine(LineStart, i - 1);
          Run = 0;
          LineStart = LastBreak = i;
        } else {
          MakeLine(LineStart, LastBreak - 1);
          Run = 0;
          LineStart = LastBreak = LastBreak + 1;
          i = LineStart; // lay the tokens after the break out again
        }
      }
      Run += T[size_t(i)].Width;
      break;
    }
  }
  if (LineStart != Count)
    MakeLine(LineStart, Count - 1);
  if (!FLines.empty())
    FLines.back().LastOfParagraph = true;

  FTotalHeight = 0;
  for (TRTFLine& L : FLines) {
    L.Height = 0;
    L.Width = 0;
    L.Breaks = 0;
    for (int k = L.First; k <= L.Last; ++k) {
      const TRTFToken& Tk = T[size_t(k)];
      L.Height = std::max(L.Height, Tk.Height);
      L.Width += Tk.Width;
      if (Tk.Kind == tkBreak)
        ++L.Breaks;
    }
    FTotalHeight += L.Height;
  }
  FLastWidth = Width;
  HoldParsed();
}

void TRTFDrawer::EnsureLayout(float Width)
{
  if (FLastWidth != double(Width))
    Layout(Width);
}

void TRTFDrawer::ApplyFormat(TScaleCanvas& Canvas, TRTFToken& T)
{
  if (T.Format.FontName == QLatin1String("Default"))
    T.Format.FontName = QStringLiteral("Arial");
  platform::Font& F = Canvas.GetFont();
  if (F.Name() == T.Format.FontName && F.Size() == T.Format.Size && F.Style() == T.Format.Style &&
      F.Color() == T.Format.Color && F.Charset() == T.Format.Charset)
    return;
  platform::Font N(F);
  N.SetName(T.Format.FontName);
  // Sized at the measuring resolution, so that the device font is scaled
  // from the exact em height the advances were measured at.
  N.SetPixelsPerInch(720);
  N.SetSize(T.Format.Size);
  N.SetStyle(T.Format.Style);
  N.SetColor(T.Format.Color);
  N.SetCharset(T.Format.Charset);
  F.Assign(N); // one change, one rescale of the device font
}

void TRTFDrawer::MeasureDevice(TScaleCanvas& Canvas, float Height, float Angle)
{
  auto& T = Tokens();
  float Y = 0;
  for (TRTFLine& L : FLines) {
    L.DeviceAscent = 0;
    for (int k = L.First; k <= L.Last; ++k) {
      TRTFToken& Tk = T[size_t(k)];
      if (Tk.Kind != tkWord && Tk.Kind != tkBreak && Tk.Kind != tkField)
        continue;
      ApplyFormat(Canvas, Tk);
      if (Angle != 0)
        Canvas.SetFontAngle(Angle);
      const platform::TextMetric M = Canvas.Canvas->GetTextMetrics();
      Tk.DeviceHeight = M.Height;
      Tk.DeviceAscent = M.Ascent;
      L.DeviceAscent = std::max(L.DeviceAscent, M.Ascent);
    }
    Y += L.Height;
    if (Y > Height)
      break;
  }
}

qsizetype TRTFDrawer::KeptCharacters(const TRTFToken& T, double Offset, double Width)
{
  // The characters stand where their measured advances put them (see
  // DrawToken), on every device alike: a word that fits the box in
  // millimetres keeps all its letters, whatever a device's own rounded
  // widths add up to. A micrometre covers the rounding of the sums.
  constexpr double Slack = 0.001;
  const QString& Text = T.Text;
  if (T.Advances.size() != size_t(Text.size()))
    return Text.size(); // not measured: nothing to go by
  qsizetype N = Text.size();
  while (N > 0 && Offset + double(T.Advances[size_t(N - 1)]) > Width + Slack) {
    --N;
    if (N > 0 && Text[N].isLowSurrogate() && Text[N - 1].isHighSurrogate())
      --N;
  }
  return N;
}

void TRTFDrawer::NoteCut(const QString& Piece, int FirstToken, int LastToken)
{
  if (Piece.trimmed().isEmpty())
    return;
  if (!FCutText.isEmpty()) {
    // Between two pieces stands what the text has between them: a blank
    // where it breaks (or where text that was drawn lies between), nothing
    // where a line ended inside a word (a word in two fonts is two runs,
    // which wrap like two words).
    QString Between;
    for (int k = std::max(FCutLastToken + 1, 0); k < FirstToken; ++k) {
      const TRTFToken& Tk = Tokens()[size_t(k)];
      if (Tk.Kind == tkBreak)
        Between += Tk.Text;
      else if (Tk.Kind == tkParagraphEnd || IsText(Tk))
        Between += QLatin1Char(' ');
    }
    FCutText += Between;
  }
  FCutText += Piece;
  FCutLastToken = LastToken;
}

void TRTFDrawer::NoteCutLines(size_t First)
{
  if (First >= FLines.size())
    return;
  // The tokens from the first line left out to the end of the last, those
  // between the lines included.
  const auto& T = Tokens();
  const int From = FLines[First].First, To = FLines.back().Last;
  QString Lost;
  for (int k = From; k <= To; ++k) {
    const TRTFToken& Tk = T[size_t(k)];
    if (IsText(Tk) || Tk.Kind == tkBreak)
      Lost += Tk.Text;
    else if (Tk.Kind == tkParagraphEnd)
      Lost += QLatin1Char(' ');
  }
  NoteCut(Lost, From, To);
}

void TRTFDrawer::Draw(TScaleCanvas& Canvas, uint8_t HAlign, float CenterX, float CenterY, float Width,
                      float Height, float Angle, uint8_t VAlign, TRect& DrawnRect)
{
  EnsureLayout(Width);
  Canvas.SetFontAngle(0);
  Canvas.SetFontAngle(Angle);
  MeasureDevice(Canvas, Height, Angle);
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.Canvas->SetBkMode(platform::TRANSPARENT);

  const float BoxTop = CenterY - Height / 2;
  const float BoxBottom = CenterY + Height / 2;
  float Top = BoxTop;
  if (VAlign == 1)
    Top = CenterY - FTotalHeight / 2;
  else if (VAlign == 2)
    Top = BoxBottom - FTotalHeight;
  Top = std::max(Top, BoxTop); // a block taller than the box starts at its top

  DrawnRect =
    TRect(Canvas.XToDevice(CenterX - Width / 2), Canvas.YToDevice(Top), Canvas.XToDevice(CenterX + Width / 2),
          Canvas.YToDevice(std::min(BoxBottom, Top + FTotalHeight)));

  const int CX = Canvas.XToDevice(CenterX);
  const int CY = Canvas.YToDevice(CenterY);
  auto& T = Tokens();
  FCutText.clear();
  FCutLastToken = -1;
  TTokenRun Run(Canvas);
  float LineTop = Top;
  for (size_t li = 0; li < FLines.size(); ++li) {
    const TRTFLine& L = FLines[li];
    if (li > 0 && !(LineTop + L.Height <= BoxBottom + 0.05f)) {
      NoteCutLines(li);
      break;
    }
    float X = CenterX - Width / 2;
    if (HAlign == raCenter)
      X = CenterX - L.Width / 2;
    else if (HAlign == raRight)
      X = CenterX + Width / 2 - L.Width;
    X = std::max(X, CenterX - Width / 2);

    int Words = 0;
    for (int k = L.First; k <= L.Last; ++k)
      Words += IsText(T[size_t(k)]) ? 1 : 0;

    for (int k = L.First; k <= L.Last; ++k) {
      TRTFToken& Tk = T[size_t(k)];
      if (Tk.Kind == tkParagraphEnd || Tk.Kind == tkAlignment)
        continue;
      QString Text = Tk.Text;
      const int DX = Canvas.XToDevice(X);
      // A word alone on its line is cut at the box's right edge.
      if (Words < 2 && IsText(Tk)) {
        const double Offset = double(X) - (double(CenterX) - double(Width) / 2);
        Text.truncate(KeptCharacters(Tk, Offset, Width));
        if (Text.size() < Tk.Text.size())
          NoteCut(Tk.Text.mid(Text.size()), k, k);
      }
      const int DY = Canvas.YToDevice(LineTop) + L.DeviceAscent - Tk.DeviceAscent;
      TPoint P(DX, DY);
      if (Angle != 0)
        RotatePoint(DX, DY, CX, CY, Angle, P);
      // A token with nothing to draw (the break after a hyphen) leaves the
      // run and the canvas's format as they are.
      if (!Text.isEmpty()) {
        if (!Run.Continues(Tk, Text, P, IsText(Tk), Angle == 0))
          Run.Flush();
        ApplyFormat(Canvas, Tk);
        Canvas.SetFontAngle(Angle);
        Run.Add(Tk, Text, P, IsText(Tk), Angle == 0);
      }
      X += Tk.Width;
      if (HAlign == raJustify && !L.LastOfParagraph && Tk.Kind == tkBreak)
        X += (Width - L.Width) / float(L.Breaks);
    }
    LineTop += L.Height;
  }
  Run.Flush();
  FCutText = FCutText.simplified();
  Canvas.GetFont().SetCharset(1);
}

void TRTFDrawer::DrawInCell(TScaleCanvas& Canvas, TRect& DrawnRect, float CenterX, float CenterY, float Width,
                            float Height, float Angle)
{
  DrawnRect = TRect(0, 0, 0, 0);
  if (Width == 0 || Height == 0)
    return;
  EnsureLayout(Width);
  Canvas.SetFontAngle(0);
  Canvas.SetFontAngle(Angle);
  MeasureDevice(Canvas, Height, Angle);
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.Canvas->SetBkMode(platform::TRANSPARENT);

  const float Top = CenterY - Height / 2;
  const float BoxBottom = CenterY + Height / 2;
  DrawnRect =
    TRect(Canvas.XToDevice(CenterX - Width / 2), Canvas.YToDevice(Top), Canvas.XToDevice(CenterX + Width / 2),
          Canvas.YToDevice(std::min(BoxBottom, Top + FTotalHeight)));

  const int CX = Canvas.XToDevice(CenterX);
  const int CY = Canvas.YToDevice(CenterY);
  auto& T = Tokens();
  TTokenRun Run(Canvas);
  float LineTop = Top;
  for (const TRTFLine& L : FLines) {
    if (!(LineTop + L.Height <= BoxBottom + 0.05f))
      break;
    float X = CenterX - Width / 2;
    if (L.Alignment == raCenter)
      X = CenterX - L.Width / 2;
    else if (L.Alignment == raRight)
      X = CenterX + Width / 2 - L.Width;
    X = std::max(X, CenterX - Width / 2);

    for (int k = L.First; k <= L.Last; ++k) {
      TRTFToken& Tk = T[size_t(k)];
      if (Tk.Kind == tkParagraphEnd || Tk.Kind == tkAlignment)
        continue;
      QString Text = Tk.Text;
      const int DX = Canvas.XToDevice(X);
      // A word is cut at the cell's right edge as in a text box.
      if (Tk.Kind == tkWord)
        Text.truncate(KeptCharacters(Tk, double(X) - (double(CenterX) - double(Width) / 2), Width));
      const int DY = Canvas.YToDevice(LineTop) + L.DeviceAscent - Tk.DeviceAscent;
      TPoint P(DX, DY);
      if (Angle != 0)
        RotatePoint(DX, DY, CX, CY, Angle, P);
      if (!Text.isEmpty()) {
        if (!Run.Continues(Tk, Text, P, Tk.Kind == tkWord, Angle == 0))
          Run.Flush();
        ApplyFormat(Canvas, Tk);
        if (Angle != 0)
          Canvas.SetFontAngle(Angle);
        Run.Add(Tk, Text, P, Tk.Kind == tkWord, Angle == 0);
      }
      X += Tk.Width;
      if (L.Alignment == raJustify && !L.LastOfParagraph && Tk.Kind == tkBreak)
        X += (Width - L.Width) / float(L.Breaks);
    }
    LineTop += L.Height;
  }
  Run.Flush();
  Canvas.GetFont().SetCharset(1);
}

void TRTFDrawer::GetRotatedBounds(const TCustomScaler& Scaler, TRect& Rect, float CenterX, float CenterY,
                                  float Width, float Height, float Angle)
{
  EnsureLayout(Width);
  float Used = 0;
  for (const TRTFLine& L : FLines) {
    Used += L.Height;
    if (Used > Height)
      break;
  }
  const float L = CenterX - Width / 2;
  const float R = CenterX + Width / 2;
  const float T = CenterY - Height / 2;
  const TFloatPoint Corners[4] = {{L, T}, {R, T}, {R, T + Used}, {L, T + Used}};
  const TFloatPoint Centre{CenterX, CenterY};
  for (int i = 0; i < 4; ++i) {
    const TFloatPoint P = RotateFloatPoint(Corners[i], Centre, Angle);
    const int X = Scaler.XToDevice(P.X);
    const int Y = Scaler.YToDevice(P.Y);
    if (i == 0)
      Rect = TRect(X, Y, X, Y);
    else {
      Rect.Left = std::min(Rect.Left, X);
      Rect.Top = std::min(Rect.Top, Y);
      Rect.Right = std::max(Rect.Right, X);
      Rect.Bottom = std::max(Rect.Bottom, Y);
    }
  }
}

void TRTFDrawer::RotatePoint(int X, int Y, int CenterX, int CenterY, float Angle, TPoint& P)
{
  if (Angle != RotationCache.Angle) {
    const double Rad = double(Angle) * M_PI / 180.0;
    RotationCache = {Angle, std::cos(Rad), std::sin(Rad)};
  }
  const double DX = X - CenterX;
  const double DY = Y - CenterY;
  P.X = Round(DX * RotationCache.Cos - DY * RotationCache.Sin + CenterX);
  P.Y = Round(DX * RotationCache.Sin + DY * RotationCache.Cos + CenterY);
}
