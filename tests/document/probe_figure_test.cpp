// A figure kind that only the test build registers, by one line and with a
// kind and file code above every one the program has: the design draws,
// selects and formats it through its commands, the document file saves and
// reads it back, and undo takes every step back.
#include "DocFileWindow.h"
#include "ProbeFigure.h"
#include "RecordBytes.h"
#include "design_fixture.h"

#include "core/StreamHelp.h"
#include "document/EtikettFiler.h"
#include "document/FigureRegistry.h"
#include "document/UndoStream.h"

#include <QTemporaryDir>

namespace document_probe_figure_test_cases {

namespace {

QByteArray UndoState(TFigure& F)
{
  TVXUndoStream s;
  F.SaveToStream(s);
  return s.Bytes();
}

QByteArray Records(TEinzelEtikett& D, TDocumentContext* Ctx)
{
  TMemoryStream s;
  TEtikettFiler f(Ctx, &s);
  D.SaveToFiler(f);
  return s.Bytes();
}

// The colour of a pixel of the fake window, red in the low byte.
TColor PixelAt(TBmpScaleCanvas& C, int X, int Y)
{
  const uchar* p = C.GetScanline(Y) + 4 * X;
  return TColor(p[2]) | TColor(p[1]) << 8 | TColor(p[0]) << 16;
}

// Whether the colour is drawn within one pixel of a point.
bool DrawnNear(TBmpScaleCanvas& C, TPoint P, TColor Color)
{
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (PixelAt(C, P.X + dx, P.Y + dy) == Color)
        return true;
  return false;
}

TEST(ProbeFigure, RegisteredByOneLineAboveEveryKindOfTheProgram)
{
  const TFigureClass* probe = FindFigureClass(ProbeFigureCode);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->Kind, ProbeFigureKind);
  EXPECT_EQ(probe->ClassName, QStringLiteral("TProbeFigure"));
  EXPECT_EQ(FigureFileCode(ProbeFigureKind), ProbeFigureCode);
  EXPECT_EQ(FigureClassName(ProbeFigureKind), QStringLiteral("TProbeFigure"));
  EXPECT_EQ(FigureOffers(ProbeFigureKind), unsigned(foPen | foFill | foFont));
  int others = 0;
  for (int code = 0; code < 256; ++code) {
    const TFigureClass* c = FindFigureClass(uint8_t(code));
    if (!c || c == probe)
      continue;
    ++others;
    EXPECT_LT(code, ProbeFigureCode) << c->ClassName.toStdString();
    EXPECT_LT(c->Kind, int(ProbeFigureKind)) << c->ClassName.toStdString();
  }
  EXPECT_GE(others, 20);
  EXPECT_GT(UnregisteredFigureCode(), ProbeFigureCode);
  EXPECT_EQ(FindFigureClass(UnregisteredFigureCode()), nullptr);
}

class ProbeDesign : public DesignTest
{
protected:
  void SetUp() override
  {
    auto p = std::make_unique<TProbeFigure>(&Ctx);
    p->SetCenterX(50);
    p->SetCenterY(40);
    p->SetWidth(30);
    p->SetHeight(20);
    p->SetPenColor(0x000000);
    p->SetPenWidth(0.5f);
    p->SetFillColor(0xFFFFFF);
    p->SetFontName(QStringLiteral("Liberation Sans"));
    p->SetFontSize(12);
    Probe = p.get();
    Design.AddFigure(std::move(p), false);
    Design.UndoList.Clear();
  }

  // A device point of the window at millimetres.
  TPoint At(double X, double Y) { return {Ctx.Scaler.XToDevice(X), Ctx.Scaler.YToDevice(Y)}; }

  TProbeFigure* Probe = nullptr;
};

TEST_F(ProbeDesign, IsDrawnAndSelectedByItsKind)
{
  Design.Paint();
  // The box 35..65 x 30..50 mm: white fill, black frame and diagonals.
  EXPECT_EQ(PixelAt(Ctx.Scaler, At(40, 45).X, At(40, 45).Y), 0xFFFFFFu);
  EXPECT_TRUE(DrawnNear(Ctx.Scaler, At(42.5, 35), 0x000000)) << "the falling diagonal";
  EXPECT_TRUE(DrawnNear(Ctx.Scaler, At(42.5, 45), 0x000000)) << "the rising diagonal";
  EXPECT_TRUE(DrawnNear(Ctx.Scaler, At(35, 40), 0x000000)) << "the frame";
  EXPECT_EQ(PixelAt(Ctx.Scaler, At(30, 40).X, At(30, 40).Y), PixelAt(Ctx.Scaler, 0, 0)) << "outside";

  const TPoint inside = At(40, 45);
  EXPECT_EQ(Design.HitTestFigure(inside.X, inside.Y), 0);
  Design.SelectFigure(0);
  EXPECT_EQ(Design.KindCount(ProbeFigureKind), 1);
  EXPECT_EQ(Design.SelectedKindCount[ProbeFigureKind], 1);
  EXPECT_TRUE(Design.CanSetPen());
  EXPECT_TRUE(Design.CanFill());
  EXPECT_TRUE(Design.CanSetFont());
  EXPECT_FALSE(Design.CanEditText());
  EXPECT_FALSE(Design.CanAlignText());
  EXPECT_FALSE(Design.CanEditProperties());
  Design.DeselectAll();
  EXPECT_EQ(Design.KindCount(ProbeFigureKind), 0);
  EXPECT_FALSE(Design.CanSetPen());
}

TEST_F(ProbeDesign, IsFormattedSavedReadBackAndUndone)
{
  const QByteArray before = UndoState(*Probe);
  const QByteArray recordsBefore = Records(Design, &Ctx);
  Select({0});

  // The pen, fill and font commands with their dialogs, and the toolbar's
  // font size.
  Host.PenWidth = 1.5f;
  Design.EditPen();
  Host.Color = 0x00FF00;
  Design.EditPenColor();
  Host.EditFill = [](TFillData& F) {
    F.SetFillKind(fkSolid);
    F.SetColor(0x0000FF);
  };
  Design.EditFill();
  Host.Font.Name = QStringLiteral("Liberation Serif");
  Host.Font.Size = 14;
  Host.Font.Style = 1;
  Host.Font.Color = 0xFF0000;
  Design.EditFont();
  Design.SetFontSize(20);
  EXPECT_EQ(Fakes.Messages->Beeps, 0);
  EXPECT_EQ(Design.UndoList.Count(), 5);
  EXPECT_FLOAT_EQ(Probe->PenWidth, 1.5f);
  EXPECT_EQ(Probe->PenColor, 0x00FF00u);
  EXPECT_EQ(Probe->Fill->Color(), 0x0000FFu);
  EXPECT_EQ(Probe->Font.Name(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(Probe->Font.Size(), 20);
  EXPECT_EQ(Probe->Font.Style(), platform::fsBold);
  EXPECT_EQ(Probe->Font.Color(), 0xFF0000u);

  // Its record, written out by hand: the code, the rectangle's record, the
  // font and the letter.
  const QByteArray expected = RecordBytes()
                                .Byte(ProbeFigureCode)
                                .Base(50, 40, 30, 20, 0, 0, 0)
                                .Line(false, 1.5, 0, 0x00FF00)
                                .Longint(-100)
                                .FillSolid(0x0000FF)
                                .Margins(1, 1, 1, 1)
                                .String("Liberation Serif")
                                .Integer(20)
                                .Longint(0xFF0000)
                                .Boolean(true)
                                .Boolean(false)
                                .Boolean(false)
                                .Boolean(false)
                                .String("P")
                                .Byte(0)
                                .B;
  ASSERT_EQ(Records(Design, &Ctx) + QByteArray(1, 0), expected);

  // A whole document: saved, read back into a new window, saved again.
  QTemporaryDir dir;
  const QString first = dir.filePath(QStringLiteral("probe.lzq"));
  const QString again = dir.filePath(QStringLiteral("again.lzq"));
  TestDocumentWindow w;
  w.Design(0).AddFigure(Probe->Clone(), false);
  ASSERT_TRUE(TEtikettFiler(w).Save(first));
  TestDocumentWindow back;
  ASSERT_TRUE(TEtikettFiler(back).Load(first));
  ASSERT_EQ(back.Design(0).GetFigureCount(), 1);
  auto* read = dynamic_cast<TProbeFigure*>(back.Design(0).GetFigure(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Kind, ProbeFigureKind);
  EXPECT_EQ(UndoState(*read), UndoState(*Probe));
  ASSERT_TRUE(TEtikettFiler(back).Save(again));
  QFile a(first), b(again);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());

  // Duplicated and deleted; then every step undone.
  Design.DuplicateSelection();
  ASSERT_EQ(Design.GetFigureCount(), 2);
  EXPECT_NE(dynamic_cast<TProbeFigure*>(Design.GetFigure(1)), nullptr);
  EXPECT_EQ(Design.KindCount(ProbeFigureKind), 1);
  Design.DeleteSelection();
  EXPECT_EQ(Design.GetFigureCount(), 1);
  Design.Undo();
  EXPECT_EQ(Design.GetFigureCount(), 2);
  Design.Undo();
  EXPECT_EQ(Design.GetFigureCount(), 1);
  while (Design.UndoList.Count() > 0)
    Design.Undo();
  EXPECT_EQ(UndoState(*Probe), before);
  EXPECT_EQ(Records(Design, &Ctx), recordsBefore);
}

} // namespace

} // namespace document_probe_figure_test_cases
