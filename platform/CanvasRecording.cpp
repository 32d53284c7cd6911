/*
 * Records every canvas call as a name, integers and optional text, drawing nothing. Log and
 * LogPoints append a call and remember where the current drawing call sits. BeforeDraw then
 * inserts Pen, Brush and Font notes just ahead of it, but only for objects that differ from the
 * ones last noted. Device capabilities are a short list of index and value pairs, searched in
 * order.
 */
#include "platform/CanvasRecording.h"

namespace platform {

QString CanvasCall::ToString() const
{
  QStringList Parts;
  for (int A : Args)
    Parts << QString::number(A);
  if (!Text.isNull())
    Parts << QLatin1Char('"') + Text + QLatin1Char('"');
  // "Rectangle" with Args {1,2,3,4} and null Text gives "Rectangle(1,2,3,4)"; only a non-null Text
  // adds a quoted last part.
  return Name + QLatin1Char('(') + Parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

RecordingCanvas::RecordingCanvas(int Technology, int DpiX, int DpiY, int Width, int Height)
{
  FCaps = {{TECHNOLOGY, Technology}, {LOGPIXELSX, DpiX},     {LOGPIXELSY, DpiY},       {HORZRES, Width},
           {VERTRES, Height},        {PHYSICALWIDTH, Width}, {PHYSICALHEIGHT, Height}, {PHYSICALOFFSETX, 0},
           {PHYSICALOFFSETY, 0},     {BITSPIXEL, 32}};
}

int RecordingCanvas::GetDeviceCaps(int Index) const
{
  for (const auto& [I, V] : FCaps)
    if (I == Index)
      return V;
  // An index never set reads as 0, as it does for an unknown capability.
  return 0;
}

void RecordingCanvas::SetDeviceCap(int Index, int Value)
{
  for (auto& [I, V] : FCaps)
    if (I == Index) {
      V = Value;
      return;
    }
  // An index not yet in the list is appended, so a later read finds it.
  FCaps.emplace_back(Index, Value);
}

QStringList RecordingCanvas::Lines() const
{
  QStringList L;
  for (const CanvasCall& C : FCalls)
    L << C.ToString();
  return L;
}

std::vector<CanvasCall> RecordingCanvas::CallsNamed(const QString& Name) const
{
  std::vector<CanvasCall> R;
  for (const CanvasCall& C : FCalls)
    if (C.Name == Name)
      R.push_back(C);
  return R;
}

void RecordingCanvas::Clear()
{
  FCalls.clear();
  // With no calls left, the next notes go to the front.
  FLastCall = 0;
}

void RecordingCanvas::Log(const char* Name, std::initializer_list<int> Args, const QString& Text)
{
  FLastCall = FCalls.size();
  FCalls.push_back({QString::fromLatin1(Name), std::vector<int>(Args), Text});
}

void RecordingCanvas::LogPoints(const char* Name, std::span<const TPoint> Points, std::span<const int> Counts)
{
  // ExtTextOutDx leaves the mark on the call logged before it, so notes triggered now still land
  // ahead of that earlier call.
  if (qstrcmp(Name, "ExtTextOutDx") != 0)
    FLastCall = FCalls.size();
  CanvasCall C{QString::fromLatin1(Name), {}, QString()};
  // With both, Args are the polygon count, each count, then x,y pairs. Counts {3,4} with 7 points
  // give 2,3,4,x0,y0,…,x6,y6.
  if (!Counts.empty() && !Points.empty()) {
    C.Args.push_back(int(Counts.size()));
    C.Args.insert(C.Args.end(), Counts.begin(), Counts.end());
  } else if (!Counts.empty()) {
    C.Args.assign(Counts.begin(), Counts.end());
  }
  for (const TPoint& P : Points) {
    C.Args.push_back(P.X);
    C.Args.push_back(P.Y);
  }
  FCalls.push_back(std::move(C));
}

void RecordingCanvas::BeforeDraw()
{
  // The objects go ahead of the drawing call that uses them.
  std::vector<CanvasCall> Notes;
  const Pen& P = GetPen();
  // The first drawing call always notes all three objects, because the logged flags start false.
  if (!FPenLogged || !(P == FLoggedPen)) {
    CanvasCall C{QStringLiteral("Pen"), {int(P.Color), P.Width, int(P.Style)}, QString()};
    if (P.Geometric) {
      C.Args.insert(C.Args.end(), {int(P.Cap), int(P.Join)});
      C.Args.insert(C.Args.end(), P.Dashes.begin(), P.Dashes.end());
    }
    Notes.push_back(std::move(C));
    FLoggedPen = P;
    FPenLogged = true;
  }
  const Brush& B = GetBrush();
  if (!FBrushLogged || !(B == FLoggedBrush)) {
    CanvasCall C{QStringLiteral("Brush"), {int(B.Color), int(B.Style)}, QString()};
    if (B.Style == BrushStyle::Pattern)
      C.Args.insert(C.Args.end(), {B.Pattern.width(), B.Pattern.height()});
    Notes.push_back(std::move(C));
    FLoggedBrush = B;
    FBrushLogged = true;
  }
  const FontData& F = GetFont().Data();
  if (!FFontLogged || !(F == FLoggedFont)) {
    // A width only where one is set, so the notes of unstretched fonts stay as they were.
    CanvasCall Call{QStringLiteral("Font"), {F.Height, F.Escapement, F.Style}, F.Name};
    // Stretched fonts get a fourth number; a zero width leaves three.
    if (F.Width)
      Call.Args.push_back(F.Width);
    Notes.push_back(std::move(Call));
    FLoggedFont = F;
    FFontLogged = true;
  }
  // The min keeps the insert position inside the list; a mark past the end appends the notes
  // instead.
  const size_t At = std::min(FLastCall, FCalls.size());
  FCalls.insert(FCalls.begin() + std::ptrdiff_t(At), Notes.begin(), Notes.end());
  // The mark moves past the inserted notes so it still points at the drawing call.
  FLastCall = At + Notes.size();
}

} // namespace platform
