/*
 * Tests the RTF table figure TRTFTabelle and its table data: column and row sizes fitted to the
 * box on Recalc, the edit hook growing the figure while its turned top-left corner stays put, font
 * commands applied to every cell, the record written by hand and its round trip through the filer,
 * the undo stream and Clone, damaged and extreme stored sizes, hit testing, the dotted grid of a
 * clear pen, and whole documents saved twice to the same bytes. The fixture paints a 600 x 400 px
 * canvas white at 4 px a millimetre; the table's edit hook is static, so the fixture clears it
 * after each test.
 */
#include "FakeDocumentContext.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/FloatMatrix.h"
#include "core/StreamHelp.h"
#include "document/EtikettFiler.h"
#include "document/RTFTabelle.h"
#include "platform/CanvasRecording.h"
#include "platform/RichEdit.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFTabelleData.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

#include "DocFileWindow.h"
#include "document/FigureGroup.h"
#include <QFile>
#include <QTemporaryDir>

namespace document_rtftabelle_figure_test_cases {

namespace {

// Serialises the table data alone, to compare it before and after a command.
QByteArray TableBytes(const TRTFTabelleData& T)
{
  TMemoryStream M;
  T.SaveToStream(M);
  return M.Bytes();
}

class RTFTabelleTest : public ::testing::Test
{
protected:
  RTFTabelleTest() : Ctx(600, 400, 4)
  {
    Ctx.Scaler.GetBrush().Color = clWhite;
    Ctx.Scaler.GetBrush().Style = platform::BrushStyle::Solid;
    Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 600, 400));
  }
  // The edit hook is shared by every table, so it is cleared for the tests that follow.
  ~RTFTabelleTest() override { TRTFTabelleData::SetEditHook(nullptr); }

  // A 3 x 3 table of 20 x 5 mm cells placed at its own size.
  std::unique_ptr<TRTFTabelle> Make(double Left = 10, double Top = 10)
  {
    // No fill and a thin black solid pen; 60 x 15 mm is 3 columns of 20 by 3 rows of 5, the
    // table's own size, centred at Left + 30, Top + 7.5.
    auto F = std::make_unique<TRTFTabelle>(&Ctx);
    F->Fill->SetFillKind(fkNone);
    F->PenWidth = 0.25f;
    F->PenStyle = psSolid;
    F->PenColor = 0;
    F->SetWidth(60);
    F->SetHeight(15);
    F->SetCenterX(Left + 30);
    F->SetCenterY(Top + 7.5);
    F->Recalc();
    return F;
  }
  // The unturned top-left corner turned with the figure.
  static TDoublePoint TurnedTopLeft(const TRTFTabelle& F)
  {
    // Turns the corner offset (-W/2, -H/2) about the centre; at angle 0 with the defaults this
    // gives (10, 10).
    const double R = F.Angle * M_PI / 180, C = std::cos(R), S = std::sin(R);
    const double DX = -F.Width / 2, DY = -F.Height / 2;
    return {F.CenterX + DX * C - DY * S, F.CenterY + DX * S + DY * C};
  }

  // Reads the bitmap that the figure paints to.
  QColor Pixel(int X, int Y) { return Ctx.Scaler.Bitmap->Image().pixelColor(X, Y); }

  FakeServices Fakes;
  FakeDocumentContext Ctx;
};

TEST_F(RTFTabelleTest, NewFigureAndProportionalColumns)
{
  // A new table starts with 3 columns.
  TRTFTabelle T(&Ctx);
  EXPECT_EQ(T.Kind, fkRTFTabelle);
  EXPECT_EQ(T.Table().GetColCount(), 3);
  auto F = Make();
  // Recalc shares the new width among the columns in proportion: 90 over 3 gives 30 each.
  F->SetWidth(90);
  F->Recalc();
  for (int c = 0; c < 3; ++c)
    EXPECT_FLOAT_EQ(F->Table().GetColWidth(c), 30);
  F->SetWidth(30);
  F->SetHeight(30);
  F->Recalc();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(F->Table().GetColWidth(i), 10);
    EXPECT_FLOAT_EQ(F->Table().GetRowHeight(i), 10);
  }
}

TEST_F(RTFTabelleTest, AnAddedColumnGrowsTheFigureWithItsTurnedCornerKept)
{
  // The hook adds a column at the end and reports OK; EditProperties runs it, and the new 20 mm
  // column makes the figure 80 mm wide.
  TRTFTabelleData::SetEditHook([](TRTFTabelleData& T) {
    T.InsertCol(T.GetColCount());
    return true;
  });
  for (double Angle : {0.0, 90.0, 30.0}) {
    auto F = Make();
    F->SetAngle(Angle);
    F->Recalc();
    // The corner is compared after the edit, so the centre must move along the turned x axis.
    const TDoublePoint Before = TurnedTopLeft(*F);
    ASSERT_TRUE(F->EditProperties());
    EXPECT_NEAR(F->Width, 80, 1e-4) << Angle;
    EXPECT_NEAR(F->Height, 15, 1e-4);
    const TDoublePoint After = TurnedTopLeft(*F);
    EXPECT_NEAR(After.X, Before.X, 1e-4) << Angle;
    EXPECT_NEAR(After.Y, Before.Y, 1e-4) << Angle;
    if (Angle == 0) {
      EXPECT_NEAR(F->GetLeft(), 10, 1e-6);
      EXPECT_NEAR(F->GetRight(), 90, 1e-4);
    }
  }
  // A hook that reports false makes EditProperties fail and leaves the width alone.
  TRTFTabelleData::SetEditHook([](TRTFTabelleData&) { return false; });
  auto F = Make();
  EXPECT_FALSE(F->EditProperties());
  EXPECT_DOUBLE_EQ(F->Width, 60);
}

TEST_F(RTFTabelleTest, FontCommandsReachEveryCell)
{
  auto F = Make();
  // Two sizes in one cell: \fs20 and \fs40 are 10 and 20 pt; after SetFontSize(14) every word must
  // be 14.
  F->Table().SetCellText(0, 0, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 klein \\fs40 gross}");
  F->Table().SetCellText(2, 1, "{\\rtf1 Mitte}");
  F->Table().UpdateDrawers();
  ASSERT_TRUE(F->SetFontSize(14));
  ASSERT_TRUE(F->SetFontStyle(1, 0));
  for (auto [c, r] : {std::pair{0, 0}, std::pair{2, 1}}) {
    int Words = 0;
    for (const auto& T : F->Table().Drawer(c, r).Tokens())
      if (T.Kind == tkWord) {
        ++Words;
        EXPECT_EQ(T.Format.Size, 14) << c << "," << r;
        EXPECT_TRUE(T.Format.Style & 1) << "bold";
      }
    EXPECT_GT(Words, 0);
  }
  const QByteArray Before = TableBytes(F->Table());
  // The no-colour value is refused and the table's bytes stay the same.
  EXPECT_FALSE(F->SetFontColor(NoColor2));
  EXPECT_EQ(TableBytes(F->Table()), Before) << "colour -1 changes nothing";
  EXPECT_TRUE(F->SetFontColor(RGB(200, 0, 0)));
  // The colour goes into the cell's RTF colour table.
  EXPECT_TRUE(F->Table().GetCellText(2, 1).contains("\\red200"));
}

TEST_F(RTFTabelleTest, RecordWrittenByHandAndReadBack)
{
  auto F = Make();
  F->Table().SetCellText(1, 0, "{\\rtf1 x}");
  F->Table().UpdateDrawers();
  TMemoryStream S;
  TEtikettFiler W(&Ctx, &S);
  F->SaveToFiler(W);

  RecordBytes E;
  // Code 23 and the base with Make's centre (40, 17.5) and 60 x 15 mm size.
  E.Byte(23)
    .Base(40, 17.5, 60, 15, 0, 0, 0)
    .Line(false, double(0.25f), 0, 0)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1);
  // The table: version, counts, sizes, pixels, defaults, cells.
  E.Raw32(1).Raw32(3).Raw32(3);
  for (int i = 0; i < 3; ++i)
    E.Raw32(0x41A00000); // 20.0
  for (int i = 0; i < 3; ++i)
    E.Raw32(0x40A00000); // 5.0
  E.Raw32(0xFFFFFFFF).Raw32(0).Raw32(0).Raw32(0xFFFFFFFF).Raw32(0).Raw32(0);
  E.Raw32(0x41A00000).Raw32(0x40A00000);
  // Cells in row order, each a 32-bit length and its text: cell (0,0) is empty, cell (1,0) holds 9
  // bytes, and the other 7 are empty.
  E.Raw32(0).Raw32(9).Append("{\\rtf1 x}");
  for (int i = 0; i < 7; ++i)
    E.Raw32(0);
  EXPECT_EQ(S.Bytes().toHex(' ').toStdString(), E.B.toHex(' ').toStdString());

  // Read through the figure registry and written again: the same bytes.
  TMemoryStream In(E.B);
  TEtikettFiler R(&Ctx, &In);
  std::unique_ptr<TFigure> Back;
  ASSERT_TRUE(R.ReadFigure(Back));
  // ReadFigure picks the class through the figure registry by the code byte.
  ASSERT_TRUE(Back);
  EXPECT_EQ(Back->ClassName(), QStringLiteral("TRTFTabelle"));
  EXPECT_EQ(In.pos(), In.size());
  TMemoryStream S2;
  TEtikettFiler W2(&Ctx, &S2);
  Back->SaveToFiler(W2);
  EXPECT_EQ(S2.Bytes(), E.B);

  // Undo stream and clone keep every byte too.
  TMemoryStream U;
  // The undo stream, loaded into a fresh figure, must write the same record.
  F->SaveToStream(U);
  U.seek(0);
  TRTFTabelle Undone(&Ctx);
  Undone.LoadFromStream(U);
  TMemoryStream S3;
  TEtikettFiler W3(&Ctx, &S3);
  Undone.SaveToFiler(W3);
  EXPECT_EQ(S3.Bytes(), E.B);
  auto C = F->Clone();
  TMemoryStream S4;
  TEtikettFiler W4(&Ctx, &S4);
  C->SaveToFiler(W4);
  EXPECT_EQ(S4.Bytes(), E.B);
}

TEST_F(RTFTabelleTest, DamagedTableInARecordStopsWithTheDamagedFileMessage)
{
  auto F = Make();
  TMemoryStream S;
  TEtikettFiler W(&Ctx, &S);
  // For an empty 3 x 3 table the table part is 104 bytes: 12 of header, 24 of sizes, 24 of pixels,
  // 8 of defaults and 9 cell lengths of 4.
  F->WriteData(W);
  QByteArray B = S.Bytes();
  // The column count sits 4 bytes into the table, 104 bytes from the end.
  const qsizetype At = B.size() - 104 + 4;
  // The top byte of the little-endian column count, so the count turns negative.
  B[At + 3] = char(0x80); // negative
  TMemoryStream In(B);
  TEtikettFiler R(&Ctx, &In);
  TRTFTabelle Back(&Ctx);
  try {
    // Reading throws with the filer's damaged-file message, and the table keeps its 3 columns.
    Back.ReadData(R);
    FAIL() << "loaded";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), R.DamagedMessage());
  }
  EXPECT_EQ(Back.Table().GetColCount(), 3);
}

// Stored sizes whose fitting to the box overflowed a float (denormal rows,
// shares cancelling out, a box taller than a float holds, as damaged files hold) wrote infinities that the
// reader then refused: every size stays finite and what is saved reads back.
TEST_F(RTFTabelleTest, TinyStoredSizesAreSharedEvenlySoTheSavedRecordReadsBack)
{
  struct Case {
    const char* Name;
    std::vector<float> Rows;
    std::vector<float> Expected;
    double BoxHeight = 15;
  } Cases[] = {
      // Shares kept: the factor is taken in double, where it is finite.
      {"zero and denormal", {0.0f, 5.9e-39f, 0.0f}, {0, 15, 0}},
      {"denormal only", {1e-45f, 1e-45f, 1e-45f}, {5, 5, 5}},
      // A share times the factor leaves the float range: even shares.
      {"huge shares cancelling", {-1e30f, 1e30f, 1e-38f}, {5, 5, 5}},
      // A box beyond the float range leaves the stored sizes alone.
      {"box beyond float range", {4.0f, 5.0f, 6.0f}, {4, 5, 6}, 1.7e78},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto F = Make();
    for (int r = 0; r < 3; ++r)
      F->Table().SetRowHeight(r, C.Rows[size_t(r)]);
    F->Height = C.BoxHeight;
    F->Recalc();
    for (int r = 0; r < 3; ++r)
      EXPECT_FLOAT_EQ(F->Table().GetRowHeight(r), C.Expected[size_t(r)]);
    for (int c = 0; c < 3; ++c)
      EXPECT_FLOAT_EQ(F->Table().GetColWidth(c), 20);

    TMemoryStream S;
    TEtikettFiler W(&Ctx, &S);
    // A box above MaxGeometry makes the writer throw rather than write a record the reader would
    // refuse.
    if (C.BoxHeight > TEtikettFiler::MaxGeometry) {
      // A box no sheet holds is damaged data to the reader, and so it is
      // not written.
      EXPECT_THROW(F->SaveToFiler(W), Exception);
      continue;
    }
    F->SaveToFiler(W);
    TMemoryStream In(S.Bytes());
    TEtikettFiler R(&Ctx, &In);
    std::unique_ptr<TFigure> Back;
    // Every case that is written must read back without an exception and to its end.
    ASSERT_NO_THROW(ASSERT_TRUE(R.ReadFigure(Back)));
    ASSERT_TRUE(Back);
    EXPECT_EQ(In.pos(), In.size());
  }
}

TEST_F(RTFTabelleTest, HitAnywhereInsideTheTurnedBox)
{
  auto F = Make(); // 10..70 x 10..25 mm, 4 px per mm
  // (160, 70) px is the centre (40, 17.5) mm, (42, 42) px lies 0.5 mm inside the top-left corner,
  // and x 300 px is 75 mm, past the right edge at 70.
  EXPECT_TRUE(F->HitTest(TPoint(160, 70)));
  EXPECT_TRUE(F->HitTest(TPoint(42, 42)));
  EXPECT_FALSE(F->HitTest(TPoint(300, 70)));
  F->SetAngle(90);
  F->Recalc();
  // Turned about (40, 17.5): now 32.5..47.5 x -12.5..47.5 mm.
  EXPECT_TRUE(F->HitTest(TPoint(160, 180)));
  EXPECT_FALSE(F->HitTest(TPoint(60, 70)));
}

TEST_F(RTFTabelleTest, ClearPenShowsADottedGridOnScreenOnly)
{
  auto F = Make();
  // With a clear pen the screen paint draws a silver grid; column edges lie at 30 and 50 mm, and
  // the pixels are counted along 30 mm (120 px) over 10.5..24.5 mm.
  F->PenStyle = psClear;
  F->Paint();
  // The middle column edge at x = 30 mm -> 120 px, between the rows.
  int Silver = 0;
  for (int y = 42; y < 98; ++y)
    Silver += Pixel(120, y) == QColor(0xC0, 0xC0, 0xC0);
  EXPECT_GT(Silver, 10);
  EXPECT_LT(Silver, 56) << "dotted";

  platform::RecordingCanvas Rec;
  TScaleCanvas Print(&Rec);
  // A recording canvas captures the drawing calls of PaintTo.
  Print.Reset(sdScreen);
  F->PaintTo(Print);
  // With a clear pen PaintTo draws no grid lines, so the dotted grid comes only from the screen
  // paint.
  EXPECT_TRUE(Rec.CallsNamed("LineTo").empty());
  F->PenStyle = psSolid;
  Rec.Clear();
  F->PaintTo(Print);
  // A solid pen draws 8 lines: 4 column edges and 4 row edges of the 3 x 3 table.
  EXPECT_EQ(Rec.CallsNamed("LineTo").size(), 8u);
}

} // namespace

namespace {

TEST(RTFTabelleDocument, SavedLoadedAndSavedToTheSameBytes)
{
  FakeServices Fakes;
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  TestDocumentWindow W;
  TDocumentContext* C = &W.Ctx;
  // Four columns, the cells aligned left, centred and right, sizes growing by row from 16
  // half-points, column 0 fixed at 120 pixels, and the figure sized to the table's totals.
  auto Make = [&](double CX, double CY, double Angle) {
    auto F = std::make_unique<TRTFTabelle>(C);
    F->Table().SetColCount(4);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        F->Table().SetCellText(c, r,
                               QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}%1\\f0\\fs%2 Zelle %3/%4}")
                                 .arg(QLatin1String(c == 1   ? "\\qc"
                                                    : c == 2 ? "\\qr"
                                                             : ""))
                                 .arg(16 + 2 * r)
                                 .arg(c)
                                 .arg(r)
                                 .toLatin1());
    F->Table().SetColPixels(0, 120);
    F->Table().UpdateDrawers();
    F->SetWidth(F->Table().GetTotalWidth());
    F->SetHeight(F->Table().GetTotalHeight());
    F->SetCenterX(CX);
    F->SetCenterY(CY);
    F->SetAngle(Angle);
    F->Recalc();
    return F;
  };
  TEinzelEtikett& D = W.Design(0);
  D.AddFigure(Make(45, 12, 0), false);
  // A group holding a turned table with a clear pen, so nested and turned tables go through the
  // file too.
  auto Group = std::make_unique<TFigureGroup>(C);
  Group->CenterX = 45;
  Group->CenterY = 40;
  Group->Width = 90;
  Group->Height = 40;
  auto Turned = Make(45, 40, 30);
  Turned->PenStyle = psClear;
  Group->AddChild(std::move(Turned));
  D.AddFigure(std::move(Group), false);

  const QString First = Dir.filePath(QStringLiteral("First.lzq"));
  {
    TEtikettFiler F(W);
    ASSERT_TRUE(F.Save(First));
  }
  // Kept as a seed of the document fuzzer.
  QFile::remove(QStringLiteral(QUIRA_TEST_OUT "/docfile_tables.lzq"));
  QFile::copy(First, QStringLiteral(QUIRA_TEST_OUT "/docfile_tables.lzq"));
  TestDocumentWindow Back;
  {
    TEtikettFiler F(Back);
    ASSERT_TRUE(F.Load(First));
  }
  ASSERT_EQ(Back.Design(0).GetFigureCount(), 2);
  auto* T = dynamic_cast<TRTFTabelle*>(Back.Design(0).GetFigure(0));
  ASSERT_TRUE(T);
  EXPECT_EQ(T->Table().GetColCount(), 4);
  // The pixel width of column 0 survives the save and the load.
  EXPECT_EQ(T->Table().GetColPixels(0), 120);
  const QString Second = Dir.filePath(QStringLiteral("Second.lzq"));
  {
    TEtikettFiler F(Back);
    ASSERT_TRUE(F.Save(Second));
  }
  QFile A(First), B(Second);
  ASSERT_TRUE(A.open(QIODevice::ReadOnly));
  ASSERT_TRUE(B.open(QIODevice::ReadOnly));
  // The second save matches the first byte for byte.
  EXPECT_TRUE(A.readAll() == B.readAll());
}

// A table drawn in a box of any size is written the same from its first
// save on: its sizes, fitted to the box, read back as they were written
// and are not fitted again.
TEST(RTFTabelleDocument, ATableInABoxOfItsOwnSavesTheSameFromTheFirstSave)
{
  FakeServices Fakes;
  FakeDocumentContext Ctx(600, 400, 4);
  // Written with a null context, so the record does not depend on a document.
  const auto Record = [](TFigure& F) {
    TMemoryStream S;
    TEtikettFiler W(nullptr, &S);
    F.SaveToFiler(W);
    return S.Bytes();
  };
  const auto ReadBack = [&](const QByteArray& Bytes) {
    TMemoryStream In(Bytes);
    TEtikettFiler R(&Ctx, &In);
    std::unique_ptr<TFigure> Back;
    R.ReadFigure(Back);
    return Back;
  };
  const struct
  {
    double W, H;
    int Cols, Rows;
  } Boxes[] = {{47.3, 13.1, 3, 3}, {33.3, 9.7, 3, 3}, {100.1, 20.3, 7, 6}, {61.7, 29.9, 5, 11}, {60, 15, 3, 3}};
  for (const auto& B : Boxes) {
    SCOPED_TRACE(B.W);
    TRTFTabelle F(&Ctx);
    F.Table().SetColCount(B.Cols);
    F.Table().SetRowCount(B.Rows);
    F.SetWidth(B.W);
    F.SetHeight(B.H);
    F.SetCenterX(50);
    F.SetCenterY(40);
    F.Recalc();
    const QByteArray First = Record(F);
    std::unique_ptr<TFigure> Back = ReadBack(First);
    ASSERT_TRUE(Back);
    const QByteArray Second = Record(*Back);
    // The second save equals the first, so the sizes read back are not fitted again.
    EXPECT_EQ(Second.toHex().toStdString(), First.toHex().toStdString());
    std::unique_ptr<TFigure> Again = ReadBack(Second);
    ASSERT_TRUE(Again);
    EXPECT_EQ(Record(*Again), Second);
  }
}

} // namespace
} // namespace document_rtftabelle_figure_test_cases
