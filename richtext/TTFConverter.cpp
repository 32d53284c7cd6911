#include "richtext/TTFConverter.h"

#include "core/Exception.h"
#include "core/Numerics.h"
#include "platform/FontService.h"
#include "richtext/GlyphPolygons.h"
#include "richtext/KonturList.h"

#include <QPainterPath>
#include <QRawFont>

#include <cmath>
#include <vector>

namespace {

struct TIntPoint
{
  int X = 0;
  int Y = 0;
  bool operator==(const TIntPoint&) const = default;
};

bool Near(const QPointF& A, const QPointF& B)
{
  // Outlines come in 1/64 steps of the em; a quarter of that is rounding.
  constexpr double Eps = 1.0 / 256;
  return std::fabs(A.x() - B.x()) <= Eps && std::fabs(A.y() - B.y()) <= Eps;
}

// The glyph's polygons as the font holds them. The path library stores
// quadratic segments as cubics (c1 = p0 + 2/3 (q - p0)); the control point
// is taken back from them, and a cubic that is no raised quadratic stays a
// cubic.
} // namespace

std::vector<TGlyphPolygon> GlyphPolygons(const QPainterPath& Path)
{
  std::vector<TGlyphPolygon> polys;
  QPointF cur;
  // Quadratic segments of the polygon being read: control and end.
  for (int i = 0; i < Path.elementCount(); ++i) {
    const QPainterPath::Element e = Path.elementAt(i);
    const QPointF p(e.x, e.y);
    if (e.type == QPainterPath::MoveToElement) {
      polys.push_back({p, {}});
      cur = p;
      continue;
    }
    if (polys.empty())
      polys.push_back({cur, {}});
    auto& recs = polys.back().Records;
    if (e.type == QPainterPath::LineToElement) {
      if (recs.empty() || recs.back().Type != TGlyphRecord::Line)
        recs.push_back({TGlyphRecord::Line, {}});
      recs.back().Points.push_back(p);
      cur = p;
      continue;
    }
    if (e.type != QPainterPath::CurveToElement || i + 2 >= Path.elementCount())
      continue;
    const QPainterPath::Element e2 = Path.elementAt(i + 1);
    const QPainterPath::Element e3 = Path.elementAt(i + 2);
    i += 2;
    const QPointF c1 = p, c2(e2.x, e2.y), end(e3.x, e3.y);
    const QPointF q = cur + 1.5 * (c1 - cur);
    if (!Near(end + 2.0 / 3.0 * (q - end), c2)) {
      recs.push_back({TGlyphRecord::Cubic, {c1, c2, end}});
      cur = end;
      continue;
    }
    // A quadratic continues the run when the run's last end is the
    // midpoint of its control and this one (an implied on-curve point).
    if (!recs.empty() && recs.back().Type == TGlyphRecord::QSpline) {
      std::vector<QPointF>& pts = recs.back().Points;
      const QPointF lastControl = pts[pts.size() - 2];
      if (Near((lastControl + q) / 2, pts.back())) {
        pts.back() = q;
        pts.push_back(end);
        cur = end;
        continue;
      }
    }
    recs.push_back({TGlyphRecord::QSpline, {q, end}});
    cur = end;
  }
  return polys;
}

namespace {

int32_t ToFixed(double V)
{
  const double f = std::nearbyint(V * 65536.0);
  // Glyph coordinates are a few thousand units; anything beyond is clamped.
  return int32_t(std::clamp(f, -2147483648.0, 2147483647.0));
}

std::vector<char32_t> CodePoints(const QString& Text)
{
  const QList<uint> u = Text.toUcs4();
  return std::vector<char32_t>(u.begin(), u.end());
}

} // namespace

TTTFConverter::TTTFConverter()
{
  Font.SetName(QStringLiteral("Arial"));
  Font.SetHeight(288);
}

void TTTFConverter::SetFont(const platform::Font& Source)
{
  Font.SetName(Source.Name());
  Font.SetSize(Source.Size());
  Font.SetStyle(Source.Style());
  Font.SetCharset(Source.Charset());
  Font.SetColor(Source.Color());
}

void TTTFConverter::Convert(TKonturList& Contours, const QStringList& Lines)
{
  platform::Font f = Font;
  f.SetPixelsPerInch(96);
  f.SetSize(288);
  FDCFont = f.Data();
  FHasDC = true;
  try {
    if (Vertical)
      LayoutVertical(Contours, Lines);
    else
      LayoutHorizontal(Contours, Lines);
  } catch (...) {
    FHasDC = false;
    throw;
  }
  FHasDC = false;
}

void TTTFConverter::ConvertChar(TKonturList& Contours, char32_t Ch)
{
  FDCFont = Font.Data();
  FHasDC = true;
  PenX = 0;
  PenY = 0;
  try {
    ConvertGlyph(Ch, Contours);
  } catch (...) {
    FHasDC = false;
    throw;
  }
  FHasDC = false;
}

void TTTFConverter::LayoutHorizontal(TKonturList& Contours, const QStringList& Lines)
{
  platform::FontService& fs = platform::FontService::Instance();
  const int lineHeight = fs.Metrics(FDCFont).Height;
  int maxWidth = 0, maxHeight = 0;
  std::vector<std::vector<int>> advances;
  std::vector<int> widths;
  for (const QString& line : Lines) {
    advances.push_back(fs.Advances(FDCFont, line));
    int w = 0;
    for (int a : advances.back())
      w += a;
    widths.push_back(w);
    maxWidth = std::max(maxWidth, w);
    maxHeight = std::max(maxHeight, lineHeight);
  }
  PenX = 0;
  PenY = 0;
  for (int l = 0; l < Lines.size(); ++l) {
    const QString& line = Lines[l];
    const int w = widths[size_t(l)];
    const int startX = Alignment == 1 ? maxWidth - w : Alignment == 2 ? Div(maxWidth - w, 2) : 0;
    PenX = startX;
    // Pen after each character: the start plus the width of the text so far.
    int prefix = 0;
    for (int j = 0; j < line.size(); ++j) {
      const QChar c = line[j];
      char32_t code = c.unicode();
      prefix += advances[size_t(l)][size_t(j)];
      if (c.isHighSurrogate() && j + 1 < line.size() && line[j + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(c, line[j + 1]);
        ++j;
        prefix += advances[size_t(l)][size_t(j)];
      }
      ConvertGlyph(code, Contours);
      if (j + 1 < line.size())
        PenX = startX + prefix;
    }
    PenY += Round((long double)maxHeight * LineSpacing);
  }
  // The frame makes the normalising box span the layout's full width, also
  // where the outer characters have side bearings or are blanks.
  TKontur& frame = Contours.Add();
  frame.MoveTo(0, 0);
  frame.LineTo(float(maxWidth), 1);
  Contours.Normalize();
  Contours.DeleteLast();
}

void TTTFConverter::LayoutVertical(TKonturList& Contours, const QStringList& Lines)
{
  platform::FontService& fs = platform::FontService::Instance();
  // Columns are one "Xy" height apart; the line spacing plays no part.
  const int h = fs.Metrics(FDCFont).Height;
  PenX = 0;
  PenY = 0;
  for (int c = 0; c < Lines.size(); ++c) {
    const std::vector<char32_t> chars = CodePoints(Lines[c]);
    std::vector<int> charWidths;
    int maxChar = 0;
    for (char32_t ch : chars) {
      charWidths.push_back(fs.TextWidth(FDCFont, QString::fromUcs4(&ch, 1)));
      maxChar = std::max(maxChar, charWidths.back());
    }
    PenY = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
      const int w = charWidths[i];
      PenX = Alignment == 1 ? maxChar + h * c - w : Alignment == 2 ? h * c + Div(maxChar - w, 2) : h * c;
      ConvertGlyph(chars[i], Contours);
      PenY += h;
    }
  }
  Contours.Normalize();
}

void TTTFConverter::ConvertGlyph(char32_t Ch, TKonturList& Contours)
{
  if (!FHasDC)
    throw Exception(QStringLiteral("DC ist ungültig"));
  platform::FontService& fs = platform::FontService::Instance();
  const QRawFont raw = fs.RawFont(FDCFont);
  if (!raw.isValid())
    return;
  const quint32 glyph = fs.Glyph(FDCFont, Ch);
  // Missing characters have no outline of their own.
  if (glyph == 0)
    return;
  const QPainterPath path = fs.GlyphPath(FDCFont, glyph);
  if (path.isEmpty())
    return;

  // Glyph coordinates (y up) rounded as 16.16 fixed point; midpoints are
  // taken of these. Output points are at the pen with y turned down.
  auto Pt = [](const QPointF& P) {
    return TIntPoint{FixedToIntRound(ToFixed(P.x())), FixedToIntRound(ToFixed(-P.y()))};
  };
  auto OutX = [this](const TIntPoint& P) { return float(P.X + PenX); };
  auto OutY = [this](const TIntPoint& P) { return float(-P.Y + PenY); };
  TKontur* k = &Contours.Add();
  for (const TGlyphPolygon& poly : GlyphPolygons(path)) {
    const TIntPoint s = Pt(poly.Start);
    TIntPoint c = s;
    for (const TGlyphRecord& rec : poly.Records) {
      if (rec.Type == TGlyphRecord::Line) {
        for (const QPointF& p : rec.Points) {
          const TIntPoint prev = c;
          const TIntPoint q = Pt(p);
          c = q;
          if (prev == q)
            continue;
          if (k->GetCount() == 0)
            k->MoveTo(OutX(prev), OutY(prev));
          k->LineTo(OutX(q), OutY(q));
        }
      } else if (rec.Type == TGlyphRecord::QSpline) {
        const size_t n = rec.Points.size();
        TIntPoint a = c;
        for (size_t i = 0; i + 1 < n; ++i) {
          const TIntPoint ctl = Pt(rec.Points[i]);
          const TIntPoint next = Pt(rec.Points[i + 1]);
          const TIntPoint end = i + 2 == n ? next : TIntPoint{Div(ctl.X + next.X, 2), Div(ctl.Y + next.Y, 2)};
          if (k->GetCount() == 0)
            k->MoveTo(OutX(a), OutY(a));
          k->QuadTo(OutX(ctl), OutY(ctl), OutX(end), OutY(end));
          a = end;
        }
        c = a;
      } else {
        const TIntPoint c1 = Pt(rec.Points[0]), c2 = Pt(rec.Points[1]), end = Pt(rec.Points[2]);
        if (k->GetCount() == 0)
          k->MoveTo(OutX(c), OutY(c));
        k->CubicTo(OutX(c1), OutY(c1), OutX(c2), OutY(c2), OutX(end), OutY(end));
        c = end;
      }
    }
    if (!(c == s)) {
      if (k->GetCount() == 0)
        k->MoveTo(OutX(c), OutY(c));
      k->LineTo(OutX(s), OutY(s));
    }
    k = &Contours.Add();
  }
  if (Contours.GetCount() > 0 && Contours.GetKontur(Contours.GetCount() - 1).GetCount() == 0)
    Contours.DeleteLast();
  for (int i = Contours.GetCount() - 1; i >= 0; --i)
    if (Contours.GetKontur(i).GetCount() == 0)
      Contours.Delete(i);
}
