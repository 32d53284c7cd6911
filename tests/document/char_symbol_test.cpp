// The symbol figure: record, undo, sizing to the glyph, rendering, hits.
#include "FakeDocumentContext.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/StreamHelp.h"
#include "document/CharSymbol.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace document_char_symbol_test_cases {

namespace {

// A ring: an outer square and an inner one, in the unit square.
void Ring(TKonturList& L)
{
  // Clearing first means the ring replaces whatever contours the list held, so a later call leaves
  // two contours, never four.
  L.Clear();
  TKontur& A = L.Add();
  A.MoveTo(0, 0);
  A.LineTo(1, 0);
  A.LineTo(1, 1);
  A.LineTo(0, 1);
  A.LineTo(0, 0);
  TKontur& B = L.Add();
  B.MoveTo(0.3f, 0.3f);
  B.LineTo(0.7f, 0.3f);
  B.LineTo(0.7f, 0.7f);
  B.LineTo(0.3f, 0.7f);
  B.LineTo(0.3f, 0.3f);
}

// Only the symbol dialog does anything: it gives up on Ok false, otherwise fills in the ring and
// reports Aspect as the glyph's width to height.
class SymbolDialog : public TFigureDialogs
{
public:
  bool Ok = true;
  float Aspect = 2;
  bool ExecutePositionDlg(TPositionDlgValues&) override { return false; }
  bool ExecuteCharSymbolDlg(TKonturList& Contours, float& A) override
  {
    if (!Ok)
      return false;
    Ring(Contours);
    A = Aspect;
    return true;
  }
};

class CharSymbolTest : public ::testing::Test
{
protected:
  // The canvas is 400 x 400 pixels at 4 pixels a millimetre and starts white, so the paint test
  // can tell untouched pixels from drawn ones.
  CharSymbolTest() : Ctx(400, 400, 4)
  {
    Ctx.Scaler.GetBrush() = platform::Brush{clWhite, platform::BrushStyle::Solid};
    Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 400, 400));
  }
  // Resetting the dialogs keeps a SymbolDialog installed by one test from answering in the next.
  ~CharSymbolTest() override { SetFigureDialogs(nullptr); }
  std::unique_ptr<TCharSymbol> Make(double W = 30, double H = 30)
  {
    auto F = std::make_unique<TCharSymbol>(&Ctx);
    F->SetCenterX(50);
    F->SetCenterY(50);
    F->SetWidth(W);
    F->SetHeight(H);
    F->Recalc();
    return F;
  }
  QByteArray Record(TFigure& F)
  {
    TMemoryStream S;
    TEtikettFiler W(&Ctx, &S);
    F.SaveToFiler(W);
    return S.Bytes();
  }
  FakeServices Fakes;
  FakeDocumentContext Ctx;
};

// The record stores each Single as its raw IEEE bits, so the float is copied bit for bit rather
// than converted.
RecordBytes& Single(RecordBytes& R, float V)
{
  uint32_t Bits;
  std::memcpy(&Bits, &V, 4);
  return R.Raw32(Bits);
}

TEST_F(CharSymbolTest, RecordLaidOutByHandAndRoundTrips)
{
  auto T = Make();
  T->Contours.Clear();
  TKontur& K = T->Contours.Add();
  K.MoveTo(0.25f, 0.5f);
  K.LineTo(1, 0);
  EXPECT_EQ(T->Kind, fkCharSymbol);
  RecordBytes E;
  // The opening fields are built from the figure's own pen, fill and margins, so only the contour
  // part is fixed by hand here.
  E.Byte(21).Base(50, 50, 30, 30, 0, 0, 0).Line(false, double(T->PenWidth), T->PenStyle, T->PenColor);
  E.Longint(-100);
  TMemoryStream FillBytes;
  T->Fill->SaveToStream(FillBytes);
  E.Append(FillBytes.Bytes()).Margins(T->MarginLeft, T->MarginTop, T->MarginRight, T->MarginBottom);
  // One contour of two strokes: a move and a line, six Singles each.
  E.Raw32(1).Raw32(2).Raw32(0);
  for (float v : {0.25f, 0.5f, 0.f, 0.f, 0.f, 0.f})
    Single(E, v);
  E.Raw32(1);
  for (float v : {1.f, 0.f, 0.f, 0.f, 0.f, 0.f})
    Single(E, v);
  const QByteArray Bytes = Record(*T);
  EXPECT_EQ(Bytes.toHex(' ').toStdString(), E.B.toHex(' ').toStdString());

  TMemoryStream In(Bytes);
  TEtikettFiler R(&Ctx, &In);
  std::unique_ptr<TFigure> Back;
  ASSERT_TRUE(R.ReadFigure(Back));
  EXPECT_EQ(In.pos(), In.size());
  EXPECT_EQ(Record(*Back), Bytes);
  EXPECT_EQ(Record(*Back->Clone()), Bytes);
  // The undo stream is a second path beside the filer record; it must read back exactly what it
  // wrote and give the same record.
  QBuffer Undo;
  Undo.open(QIODevice::ReadWrite);
  Back->SaveToStream(Undo);
  Undo.seek(0);
  TCharSymbol Restored(&Ctx);
  Restored.LoadFromStream(Undo);
  EXPECT_EQ(Undo.pos(), Undo.size());
  EXPECT_EQ(Record(Restored), Bytes);
}

TEST_F(CharSymbolTest, DamagedContoursAreADamagedFile)
{
  auto T = Make();
  Ring(T->Contours);
  QByteArray Bytes = Record(*T);
  // The contour count claims more than the record holds; then a record cut short.
  const QByteArray Tail = RecordBytes().Raw32(1).Raw32(2).Raw32(0).B;
  const qsizetype At = Bytes.indexOf(RecordBytes().Raw32(2).Raw32(5).Raw32(0).B) - 4;
  ASSERT_GT(At, 0);
  // Each bad tail promises more contour data than follows, so the read has to throw rather than
  // hand back a half-built figure.
  for (const QByteArray& Bad : {Bytes.left(At) + RecordBytes().Raw32(0x7FFFFFFF).B, Bytes.left(At) + Tail}) {
    TMemoryStream In(Bad);
    TEtikettFiler R(&Ctx, &In);
    std::unique_ptr<TFigure> F;
    EXPECT_THROW(R.ReadFigure(F), Exception);
  }
}

TEST_F(CharSymbolTest, PolygonsAreRebuiltOnlyWhenThePlacementChanges)
{
  auto T = Make();
  Ring(T->Contours);
  // Renders counts polygon rebuilds: the second update and the hit test reuse the first, and
  // moving the centre forces one more.
  T->UpdatePolygons(Ctx.Scaler);
  T->UpdatePolygons(Ctx.Scaler);
  T->HitTest(TPoint(0, 0));
  EXPECT_EQ(T->Renders, 1);
  EXPECT_EQ(T->Polygons.Count(), 2);
  T->SetCenterX(60);
  T->UpdatePolygons(Ctx.Scaler);
  EXPECT_EQ(T->Renders, 2);
  // Another resolution (printing), then the window again: once each.
  TBmpScaleCanvas Print;
  Print.SetSize(100, 100);
  Print.SetPixelsPerMMX(12);
  Print.SetPixelsPerMMY(12);
  T->UpdatePolygons(Print);
  T->UpdatePolygons(Ctx.Scaler);
  // Print at 12 pixels a millimetre, then the window at 4, makes two rebuilds: one for each
  // switch, for a total of four.
  EXPECT_EQ(T->Renders, 4);
}

TEST_F(CharSymbolTest, ChoosingSizesANewSymbolToTheGlyph)
{
  auto* D = new SymbolDialog;
  SetFigureDialogs(std::unique_ptr<TFigureDialogs>(D));
  const struct
  {
    float Aspect;
    bool Ok;
    double W, H;
  } Cases[] = {{2, true, 30, 15}, {0.5f, true, 15, 30}, {1, true, 30, 30}, {2, false, 30, 30}};
  for (const auto& C : Cases) {
    D->Aspect = C.Aspect;
    D->Ok = C.Ok;
    auto T = Make(30, 30);
    EXPECT_EQ(T->SelectSymbol(), C.Ok);
    EXPECT_DOUBLE_EQ(T->Width, C.W) << C.Aspect;
    EXPECT_DOUBLE_EQ(T->Height, C.H) << C.Aspect;
    EXPECT_EQ(T->Contours.GetCount(), C.Ok ? 2 : 0);
  }
  // A symbol that has one keeps its box when another is chosen.
  D->Ok = true;
  D->Aspect = 2;
  auto T = Make(30, 30);
  Ring(T->Contours);
  T->SelectSymbol();
  EXPECT_DOUBLE_EQ(T->Height, 30);
}

// The ring filled red with a black pen: the hole stays white; a filled
// symbol is hit inside, an unfilled one only near its outline.
TEST_F(CharSymbolTest, PaintFillsTheShapeAndHitsFollowTheFill)
{
  auto T = Make(40, 40);
  Ring(T->Contours);
  T->PenStyle = psSolid;
  T->PenColor = clBlack;
  T->Fill->SetFillKind(fkSolid);
  T->Fill->SetColor(clRed);
  T->Paint();
  const QImage I = Ctx.Scaler.Bitmap->Snapshot();
  I.save(QUIRA_TEST_OUT "/char_symbol_ring.png");
  // Centre (200, 200), box 160 px: the band from 120 to 152 px is red.
  EXPECT_EQ(I.pixelColor(136, 200), QColor(Qt::red));
  EXPECT_EQ(I.pixelColor(200, 200), QColor(Qt::white));
  EXPECT_EQ(I.pixelColor(100, 200), QColor(Qt::white));
  // With a solid fill the band at 136 hits and the hole at 200 misses, because the hole is outside
  // the filled shape.
  EXPECT_TRUE(T->HitTest(TPoint(136, 200)));
  EXPECT_FALSE(T->HitTest(TPoint(200, 200)));
  T->Fill->SetFillKind(fkNone);
  // Without a fill only a click near the outline counts: 123 is 3 px from the outer edge at 120,
  // while 136 lies in the middle of the band.
  EXPECT_FALSE(T->HitTest(TPoint(136, 200)));
  EXPECT_TRUE(T->HitTest(TPoint(123, 200)));
}

} // namespace
} // namespace document_char_symbol_test_cases
