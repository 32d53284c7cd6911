// Glyph outlines against the font's own glyph headers, and the layout of
// lines and columns against pen positions written out from the advances.
#include "richtext/TTFConverter.h"
#include "core/Exception.h"
#include "platform/FontService.h"
#include "richtext/KonturList.h"

#include <gtest/gtest.h>

#include <QRawFont>
#include <QtEndian>

#include <cmath>

namespace richtext_ttf_converter_test_cases {

namespace {

// The header of a glyph in the font's glyf table: contour count and box in
// design units (y up).
struct TGlyfHeader
{
  int Contours = 0;
  int XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

TGlyfHeader GlyfHeader(const QRawFont& Raw, QChar C)
{
  const quint32 g = Raw.glyphIndexesForString(QString(C)).value(0);
  const QByteArray head = Raw.fontTable("head");
  const QByteArray loca = Raw.fontTable("loca");
  const QByteArray glyf = Raw.fontTable("glyf");
  const bool longOffsets = qFromBigEndian<qint16>(head.constData() + 50) == 1;
  const quint32 off = longOffsets ? qFromBigEndian<quint32>(loca.constData() + 4 * g)
                                  : 2u * qFromBigEndian<quint16>(loca.constData() + 2 * g);
  const char* p = glyf.constData() + off;
  return {qFromBigEndian<qint16>(p), qFromBigEndian<qint16>(p + 2), qFromBigEndian<qint16>(p + 4),
          qFromBigEndian<qint16>(p + 6), qFromBigEndian<qint16>(p + 8)};
}

platform::Font ArialAt(int Height)
{
  platform::Font f;
  f.SetName("Arial");
  f.SetHeight(Height);
  return f;
}

TFloatRect Bounds(const TKonturList& L)
{
  TFloatRect r;
  L.GetBounds(r);
  return r;
}

bool Closed(const TKontur& K)
{
  if (K.GetCount() < 2 || K.GetStroke(0).Kind != skMove)
    return false;
  return K.GetStroke(K.GetCount() - 1).EndPoint() == TFloatPoint{K.GetStroke(0).X1, K.GetStroke(0).Y1};
}

} // namespace

// At an em of 2048 pixels a font unit is a pixel: the outline's box is the
// glyph header's box, y turned downwards, for straight and curved glyphs.
TEST(TTFConverter, GlyphsMatchTheFontsOwnHeaders)
{
  TTTFConverter c;
  c.Font = ArialAt(-2048);
  const QRawFont raw = platform::FontService::Instance().RawFont(c.Font.Data());
  ASSERT_TRUE(raw.isValid());
  for (QChar ch : QStringLiteral("AOSg8%")) {
    TKonturList l;
    c.ConvertChar(l, ch.unicode());
    const TGlyfHeader h = GlyfHeader(raw, ch);
    SCOPED_TRACE(QString(ch).toStdString());
    EXPECT_EQ(l.GetCount(), h.Contours);
    EXPECT_EQ(Bounds(l), FloatRect(h.XMin, -h.YMax, h.XMax, -h.YMin));
    int quads = 0;
    for (int i = 0; i < l.GetCount(); ++i) {
      const TKontur& k = l.GetKontur(i);
      EXPECT_TRUE(Closed(k));
      for (int j = 1; j < k.GetCount(); ++j) {
        const TStroke& s = k.GetStroke(j);
        EXPECT_NE(s.Kind, skMove);
        // A TrueType outline has no cubics, and no line of length 0.
        EXPECT_NE(s.Kind, skCubic);
        quads += s.Kind == skQuad;
        if (s.Kind == skLine) {
          EXPECT_NE(s.EndPoint(), k.GetStroke(j - 1).EndPoint());
        }
        for (float v : {s.X1, s.Y1, s.X2, s.Y2})
          EXPECT_EQ(v, std::round(v));
      }
    }
    // Round letters are quadratic curves.
    if (QStringLiteral("OSg8").contains(ch)) {
      EXPECT_GT(quads, 0);
    }
  }
}

TEST(TTFConverter, ConvertCharKeepsTheFontsSize)
{
  TTTFConverter c;
  c.Font = ArialAt(-1000);
  const QRawFont raw = platform::FontService::Instance().RawFont(c.Font.Data());
  const TGlyfHeader h = GlyfHeader(raw, QLatin1Char('H'));
  TKonturList l;
  c.ConvertChar(l, U'H');
  const TFloatRect r = Bounds(l);
  // About a thousand units to the em: the letter's height in units of
  // 1/2048 em scaled to 1000.
  EXPECT_NEAR(r.Bottom - r.Top, (h.YMax - h.YMin) * 1000.0 / 2048, 1.0);
  EXPECT_NEAR(r.Top, -h.YMax * 1000.0 / 2048, 1.0);
}

TEST(TTFConverter, BlanksAndMissingCharactersGiveNothing)
{
  TTTFConverter c;
  TKonturList l;
  c.Convert(l, {"   ", ""});
  EXPECT_EQ(l.GetCount(), 0);
  c.Convert(l, {});
  EXPECT_EQ(l.GetCount(), 0);
  c.SetVertical(true);
  c.Convert(l, {" ", "  "});
  EXPECT_EQ(l.GetCount(), 0);
  c.ConvertChar(l, U'\uE000'); // private use: no glyph
  EXPECT_EQ(l.GetCount(), 0);
}

TEST(TTFConverter, GlyphRequestOutsideAConversionRaises)
{
  TTTFConverter c;
  TKonturList l;
  try {
    c.ConvertGlyph(U'A', l);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("DC ist ungültig"));
  }
}

namespace {

struct TPen
{
  char32_t Ch;
  int X, Y;
};

// The list Convert should give: each glyph at its pen in font units, then
// normalised over the glyphs (and the frame 0 ... Width, when given).
void Expected(TKonturList& L, const std::vector<TPen>& Pens, int FrameWidth, bool Frame)
{
  TTTFConverter c;
  c.Font = ArialAt(-384); // 288 pt at 96 dpi
  for (const TPen& p : Pens) {
    TKonturList g;
    c.ConvertChar(g, p.Ch);
    for (int i = 0; i < g.GetCount(); ++i) {
      TKontur& k = L.Add();
      k.Assign(g.GetKontur(i));
      for (int j = 0; j < k.GetCount(); ++j) {
        TStroke& s = k.GetStroke(j);
        s.X1 += p.X;
        s.Y1 += p.Y;
        if (s.Kind == skQuad) {
          s.X2 += p.X;
          s.Y2 += p.Y;
        }
      }
    }
  }
  if (Frame) {
    TKontur& f = L.Add();
    f.MoveTo(0, 0);
    f.LineTo(float(FrameWidth), 1);
  }
  L.Normalize();
  if (Frame)
    L.DeleteLast();
}

void ExpectSame(const TKonturList& A, const TKonturList& B)
{
  ASSERT_EQ(A.GetCount(), B.GetCount());
  for (int i = 0; i < A.GetCount(); ++i) {
    ASSERT_EQ(A.GetKontur(i).GetCount(), B.GetKontur(i).GetCount());
    for (int j = 0; j < A.GetKontur(i).GetCount(); ++j) {
      const TStroke &s = A.GetKontur(i).GetStroke(j), &t = B.GetKontur(i).GetStroke(j);
      EXPECT_EQ(s.Kind, t.Kind);
      EXPECT_NEAR(s.X1, t.X1, 1e-6) << i << "/" << j;
      EXPECT_NEAR(s.Y1, t.Y1, 1e-6) << i << "/" << j;
      EXPECT_NEAR(s.X2, t.X2, 1e-6) << i << "/" << j;
      EXPECT_NEAR(s.Y2, t.Y2, 1e-6) << i << "/" << j;
    }
  }
}

} // namespace

TEST(TTFConverter, LinesAreAlignedOnTheLongestLine)
{
  platform::FontData f = ArialAt(-384).Data();
  auto& fs = platform::FontService::Instance();
  const int a = fs.TextWidth(f, "A"), i = fs.TextWidth(f, "I");
  const int h = fs.Metrics(f).Height;
  ASSERT_GT(a, 0);
  // "AI" leaves an odd remainder under "AAAA": centring halves it towards
  // zero.
  ASSERT_EQ((4 * a - (a + i)) % 2, 1);
  struct
  {
    uint8_t Alignment;
    float Spacing;
    std::vector<TPen> Second; // pens of the second line
  } cases[] = {
    {0, 1.0f, {{U'A', 0, h}}},
    {1, 1.0f, {{U'A', 3 * a, h}}},
    {2, 1.0f, {{U'A', 3 * a / 2, h}}},
    {2, 1.5f, {{U'A', 3 * a / 2, int(std::nearbyint(h * 1.5))}}},
  };
  for (const auto& cs : cases) {
    TTTFConverter c;
    c.SetAlignment(cs.Alignment);
    c.LineSpacing = cs.Spacing;
    TKonturList got, want;
    c.Convert(got, {"AAAA", "A"});
    std::vector<TPen> pens = {{U'A', 0, 0}, {U'A', a, 0}, {U'A', 2 * a, 0}, {U'A', 3 * a, 0}};
    pens.insert(pens.end(), cs.Second.begin(), cs.Second.end());
    Expected(want, pens, 4 * a, true);
    SCOPED_TRACE(int(cs.Alignment));
    ExpectSame(got, want);
  }
  TTTFConverter c;
  c.SetAlignment(2);
  TKonturList got, want;
  c.Convert(got, {"AAAA", "AI"});
  const int start = (4 * a - (a + i)) / 2;
  Expected(
    want,
    {{U'A', 0, 0}, {U'A', a, 0}, {U'A', 2 * a, 0}, {U'A', 3 * a, 0}, {U'A', start, h}, {U'I', start + a, h}},
    4 * a, true);
  ExpectSame(got, want);
}

TEST(TTFConverter, VerticalTextStandsInColumnsOneLineHeightApart)
{
  platform::FontData f = ArialAt(-384).Data();
  auto& fs = platform::FontService::Instance();
  const int a = fs.TextWidth(f, "A"), i = fs.TextWidth(f, "I");
  const int h = fs.Metrics(f).Height; // the height of "Xy"
  for (uint8_t al : {0, 1, 2})
    for (float spacing : {1.0f, 3.0f}) {
      TTTFConverter c;
      c.SetVertical(true);
      c.SetAlignment(al);
      c.LineSpacing = spacing;
      TKonturList got, want;
      c.Convert(got, {"AI", "I"});
      // Column 0 is "A" wide; column 1 "I" wide.
      const int x0I = al == 0 ? 0 : al == 1 ? a - i : (a - i) / 2;
      Expected(want, {{U'A', 0, 0}, {U'I', x0I, h}, {U'I', h, 0}}, 0, false);
      SCOPED_TRACE(int(al));
      ExpectSame(got, want);
    }
}
} // namespace richtext_ttf_converter_test_cases
