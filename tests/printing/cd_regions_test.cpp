// CD regions: the raster buffer, its band output to the page, and the CD
// path of the label printer on the fake printer.
#include "PrintFixture.h"

#include "core/Debug.h"
#include "document/FigureGroup.h"
#include "document/Zaehlerfeld.h"
#include "platform/CanvasPainter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace printing_cd_regions_test_cases {

namespace {

// A bitmap of the buffer's layout whose column x has the grey level x.
QImage Ramp(int W, int H)
{
  QImage I(W, H, QImage::Format_BGR888);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      I.setPixel(x, y, qRgb(x, x, x));
  return I;
}

} // namespace

TEST(RasterOutput, GreyLevelsOfTheBand)
{
  QImage Dib(4, 1, QImage::Format_BGR888);
  Dib.setPixel(0, 0, qRgb(255, 0, 0));
  Dib.setPixel(1, 0, qRgb(0, 0, 255));
  Dib.setPixel(2, 0, qRgb(0, 255, 0));
  Dib.setPixel(3, 0, qRgb(255, 255, 255));
  const QImage G = GreyOf(Dib, TRect(0, 0, 4, 1));
  ASSERT_EQ(G.format(), QImage::Format_Grayscale8);
  EXPECT_EQ(G.constScanLine(0)[0], 76);
  EXPECT_EQ(G.constScanLine(0)[1], 28);
  EXPECT_EQ(G.constScanLine(0)[2], 150);
  EXPECT_EQ(G.constScanLine(0)[3], 255);
}

TEST(RasterOutput, DestinationOffThePageLosesItsShareOfTheSource)
{
  FakeServices Fakes;
  for (bool Grey : {false, true}) {
    SCOPED_TRACE(Grey);
    platform::ImageCanvas Page(200, 50);
    const QImage Dib = Ramp(100, 10);
    // Ten pixels off on the left, drawn 1:1.
    EXPECT_EQ(StretchDIBToPrinter(Page, TRect(-10, 5, 90, 15), TRect(0, 0, 100, 10), Dib, Grey), 10);
    const QImage Out = Page.Snapshot();
    EXPECT_EQ(qRed(Out.pixel(0, 5)), 10);
    EXPECT_EQ(qRed(Out.pixel(50, 9)), 60);
    EXPECT_EQ(qRed(Out.pixel(89, 14)), 99);
    EXPECT_EQ(Out.pixel(90, 10), qRgb(255, 255, 255));
    // Off on the right and at the bottom: the far side of the source goes.
    EXPECT_EQ(StretchDIBToPrinter(Page, TRect(150, 45, 250, 55), TRect(0, 0, 100, 10), Dib, Grey), 5);
    EXPECT_EQ(qRed(Page.Snapshot().pixel(199, 49)), 49);
    // Wholly off: nothing.
    EXPECT_EQ(StretchDIBToPrinter(Page, TRect(201, 0, 300, 10), TRect(0, 0, 100, 10), Dib, Grey), 0);
    EXPECT_EQ(StretchDIBToPrinter(Page, TRect(-100, 0, -1, 10), TRect(0, 0, 100, 10), Dib, Grey), 0);
  }
}

namespace {

// A page that keeps every picture it is sent, with where it went.
class BandedPage : public platform::ImageCanvas
{
public:
  using platform::ImageCanvas::ImageCanvas;
  struct Sent
  {
    QRect Dest;
    QImage Image;
  };
  std::vector<Sent> Strips;

protected:
  void PaintImage(const QRect& Dest, const QImage& Image) override
  {
    Strips.push_back({Dest, Image});
    platform::ImageCanvas::PaintImage(Dest, Image);
  }
};

} // namespace

// A strip that gets no room on the page (450 rows squeezed into one pixel)
// is not drawn; each such strip leaves its trace line, colour or grey.
TEST(RasterOutput, BandedWriterTracesStripsItCannotDraw)
{
  FakeServices Fakes;
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Trace = Dir.filePath(QStringLiteral("trace.txt"));
  FreeDebug();
  qputenv(kTraceFileVariable, Trace.toUtf8());
  QImage Dib(40, 450, QImage::Format_BGR888);
  Dib.fill(qRgb(10, 20, 30));
  for (bool Grey : {false, true}) {
    BandedPage Page(80, 100);
    // Strips at rows 0, 200 and 400 of 450 land on 0..0, 0..1 and 1..1.
    EXPECT_EQ(StretchDIBBanded(Page, TRect(5, 7, 35, 8), TRect(0, 0, 40, 450), Dib, Grey), 450);
    EXPECT_EQ(Page.Strips.size(), 1u) << Grey;
  }
  FreeDebug();
  qunsetenv(kTraceFileVariable);
  QFile F(Trace);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  QStringList Failed;
  for (const QByteArray& Line : F.readAll().split('\n'))
    if (Line.contains("Fehler"))
      Failed << QString::fromUtf8(Line.mid(Line.indexOf(' ') + 1));
  EXPECT_EQ(Failed,
            (QStringList{"StretchColor: Fehler bei StretchDIBits", "StretchColor: Fehler bei StretchDIBits",
                         "StretchGrayscale: Fehler bei StretchDIBits",
                         "StretchGrayscale: Fehler bei StretchDIBits"}));
}

// The writer for banding printers: strips of 200 rows, each its own
// picture of the strip's width, meeting without a seam; the pixels arrive
// as they are (or as their grey levels).
TEST(RasterOutput, BandedWriterSendsStripsOf200Rows)
{
  FakeServices Fakes;
  // Every pixel tells its column and row.
  QImage Dib(40, 500, QImage::Format_BGR888);
  for (int y = 0; y < Dib.height(); ++y)
    for (int x = 0; x < Dib.width(); ++x)
      Dib.setPixel(x, y, qRgb(x * 5, y % 256, y / 256 * 100 + x));
  const TRect Src(3, 20, 33, 470);
  struct Case
  {
    bool Grey;
    int Scale;
    std::vector<QRect> Strips;
  } Cases[] = {
    {false, 1, {QRect(5, 7, 30, 200), QRect(5, 207, 30, 200), QRect(5, 407, 30, 50)}},
    {true, 1, {QRect(5, 7, 30, 200), QRect(5, 207, 30, 200), QRect(5, 407, 30, 50)}},
    {false, 2, {QRect(5, 7, 60, 400), QRect(5, 407, 60, 400), QRect(5, 807, 60, 100)}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(QStringLiteral("grey %1, scale %2").arg(C.Grey).arg(C.Scale).toStdString());
    BandedPage Page(80, 1000);
    const TRect Dest(5, 7, 5 + 30 * C.Scale, 7 + 450 * C.Scale);
    EXPECT_EQ(StretchDIBBanded(Page, Dest, Src, Dib, C.Grey), 450);
    ASSERT_EQ(Page.Strips.size(), C.Strips.size());
    for (size_t i = 0; i < C.Strips.size(); ++i) {
      EXPECT_EQ(Page.Strips[i].Dest, C.Strips[i]) << i;
      EXPECT_EQ(Page.Strips[i].Image.size(), QSize(30, C.Strips[i].height() / C.Scale)) << i;
      EXPECT_EQ(Page.Strips[i].Image.format(), C.Grey ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
    }
    if (C.Scale != 1)
      continue;
    // Drawn 1:1, every pixel of the source is on the page where it belongs.
    const QImage Out = Page.Snapshot();
    const QImage Grey = GreyOf(Dib, Src);
    int Wrong = 0;
    for (int y = 0; y < 450; ++y)
      for (int x = 0; x < 30; ++x) {
        const QRgb Want = C.Grey ? Grey.pixel(x, y) : Dib.pixel(3 + x, 20 + y);
        Wrong += Out.pixel(5 + x, 7 + y) != Want;
      }
    EXPECT_EQ(Wrong, 0);
    EXPECT_EQ(Out.pixel(5, 457), qRgb(255, 255, 255));
  }
}

TEST(RasterOutput, BufferLivesInAPrivateMappedFile)
{
  FakeServices Fakes;
  TMemMapDIBSection& D = GetMemMapDIB();
  const QString Name = D.FileName();
  EXPECT_TRUE(QFileInfo(Name).fileName().startsWith("kvdib"));
  EXPECT_EQ(QFileInfo(Name).size(), 12000000);
  EXPECT_EQ(D.Image().size(), QSize(2000, 2000));
  D.Canvas().GetBrush().Color = clRed;
  D.Canvas().FillRect(TRect(10, 10, 20, 20));
  EXPECT_EQ(D.Image().pixel(15, 15), qRgb(255, 0, 0));
  D.Clear();
  EXPECT_EQ(D.Image().pixel(15, 15), qRgb(255, 255, 255));
  if (qEnvironmentVariableIsSet("QUIRA_PRINT_RASTER_NAME")) {
    std::printf("RASTER=%s\n", qPrintable(Name));
    std::fflush(stdout);
    return;
  }
  // Another process of the program has a file of its own.
  QProcess P;
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert("QUIRA_PRINT_RASTER_NAME", "1");
  Env.insert("QT_QPA_PLATFORM", "offscreen");
  P.setProcessEnvironment(Env);
  P.start(QCoreApplication::applicationFilePath(),
          {"--gtest_filter=RasterOutput.BufferLivesInAPrivateMappedFile"});
  ASSERT_TRUE(P.waitForFinished(30000));
  const QString Out = QString::fromUtf8(P.readAllStandardOutput());
  const QRegularExpressionMatch M = QRegularExpression("RASTER=(\\S+)").match(Out);
  ASSERT_TRUE(M.hasMatch()) << Out.toStdString();
  EXPECT_NE(M.captured(1), Name);
  EXPECT_NE(QFileInfo(M.captured(1)).path(), QFileInfo(Name).path());
  EXPECT_TRUE(QFileInfo::exists(Name));
  FreeMemMapDIB();
  EXPECT_FALSE(QFileInfo::exists(Name));
}

namespace {

// A one-label A4 sheet with two CD rings and a square that is no clip
// region; a red box in the first ring, a blue one in the second.
class CDTest : public PrintJobTest
{
protected:
  CDTest()
  {
    Child.SetSheet(1, 1, 210, 297, 0, 0, 0, 0);
    Child.Sheet.Regionen.AddEllipseAt("Ring 1", rfClip | rfZoom, 105, 75, 120, 120, 1);
    Child.Sheet.Regionen.AddRect("Etikett", rfZoom, 0, 0, 210, 297, 0);
    Child.Sheet.Regionen.AddEllipseAt("Ring 2", rfClip | rfZoom, 105, 220, 120, 120, 1);
    Child.ClipRing = true;
    Ctx.RingVisible = true;
    Ctx.RingOn = true;
    Design = Child.AddDesign(&Ctx, "CD");
    AddBox(105, 75, clRed);
    AddBox(105, 220, clBlue);
    Design->AddFigure(std::make_unique<HookFigure>(&Ctx, &Hooks, "H"), false);
    static_cast<TFigure*>(Design->GetFigure(2))->SetCenterX(105);
    static_cast<TFigure*>(Design->GetFigure(2))->SetCenterY(75);
  }
  void AddBox(double X, double Y, TColor C)
  {
    auto R = std::make_unique<TRechteck>(&Ctx);
    R->SetCenterX(X);
    R->SetCenterY(Y);
    R->SetWidth(140);
    R->SetHeight(140);
    R->SetFillColor(C);
    Design->AddFigure(std::move(R), false);
  }
  TEinzelEtikett* Design;
  QStringList Hooks;
};

} // namespace

TEST_F(CDTest, DirectRegionByRegion)
{
  Answers->CIL.Copies = 2;
  Print();
  ASSERT_EQ(Answers->CILShown.size(), 1u);
  EXPECT_TRUE(Answers->DruckShown.empty());
  // Every ring prints the whole design once; the running number counts
  // per ring, through both copies.
  EXPECT_EQ(Counters(), QStringList({"1/2", "2/2", "3/2", "4/2"}));
  EXPECT_EQ(Printer->Pages, 2);
  // Each ring's clip before its design; the box of the other ring stays
  // out (its centre is not in the ring).
  const QStringList Page = Printer->PageLines(1);
  const QStringList Clips = Page.filter(QRegularExpression("^SelectClipRgn\\(\\d"));
  ASSERT_GE(Clips.size(), 3);
  const int Px = qRound(600 / 25.4 * (45 - 1)), Py = qRound(600 / 25.4 * (15 - 1));
  EXPECT_TRUE(Clips[1].startsWith(QStringLiteral("SelectClipRgn(%1,%2,").arg(Px).arg(Py)))
    << Clips[1].toStdString();
  EXPECT_EQ(Page.filter("Brush(255,").size() + Page.filter("Brush(16711680,").size(), 2);
  EXPECT_EQ(Hooks.filter("Paint").size(), 2);
  QString V;
  FindSuchValue(Design->SuchTabelle.get(), "lfdNr", V);
  EXPECT_EQ(V, "1");

  // Without "Etiketten abgrenzen" the plain one-label path runs.
  Child.ClipRing = false;
  Print();
  EXPECT_EQ(Answers->DruckShown.size(), 1u);
}

TEST_F(CDTest, RasterPassSendsEachRingAsAPicture)
{
  Answers->CIL.PrintStyle = 1;
  // One ring beyond 169.33 mm: only what the raster holds is sent.
  Child.Sheet.Regionen.AddRect("Breit", rfClip, 10, 150, 195, 160, 0);
  Print();
  const std::vector<platform::CanvasCall> Draws = Printer->Page->CallsNamed("StretchDraw");
  ASSERT_EQ(Draws.size(), 3u);
  // Ring 1: 120 mm + 2 x bleed + 2 x 1 mm border at 300 dpi, twice that
  // on the 600-dpi page.
  const std::vector<int>& A = Draws[0].Args;
  EXPECT_NEAR(A[4], 124 / 25.4 * 300, 1);
  EXPECT_NEAR(A[2] - A[0], 124 / 25.4 * 600, 2);
  EXPECT_NEAR(A[0], 600 / 25.4 * (45 - 2), 1);
  // The wide region: the raster's 2000 pixels, and the page gets as much.
  const std::vector<int>& W = Draws[2].Args;
  EXPECT_EQ(W[4], 2000);
  EXPECT_NEAR(W[2] - W[0], 4000, 2);
  // Every clip region is drawn into every picture: the design three times
  // per region sent.
  EXPECT_EQ(Hooks.filter("Paint").size(), 3);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
}

namespace {

// A small square that notes the running number it is drawn with.
class NumberFigure : public TRechteck
{
public:
  NumberFigure(TDocumentContext* Ctx, TEinzelEtikett* Design, QStringList* Log, const QString& Name)
    : TRechteck(Ctx), FDesign(Design), FLog(Log), FName(Name)
  {
    SetWidth(4);
    SetHeight(4);
  }
  void PaintTo(TScaleCanvas& Canvas) override
  {
    QString N;
    if (InPrintClipRing(Canvas) && FindSuchValue(FDesign->SuchTabelle.get(), "lfdNr", N))
      *FLog << FName + ":" + N;
    TRechteck::PaintTo(Canvas);
  }

private:
  TEinzelEtikett* FDesign;
  QStringList* FLog;
  QString FName;
};

} // namespace

TEST_F(CDTest, RasterPassCountsEachRingOnce)
{
  // Each picture holds both rings; each ring is one printed label, in
  // every picture it shows up in, through both copies.
  QStringList Numbers;
  for (const auto& [Name, Y] : {std::pair{"R1", 75.0}, {"R2", 220.0}}) {
    auto F = std::make_unique<NumberFigure>(&Ctx, Design, &Numbers, Name);
    F->SetCenterX(105);
    F->SetCenterY(Y);
    Design->AddFigure(std::move(F), false);
  }
  Answers->CIL.PrintStyle = 1;
  Answers->CIL.Copies = 2;
  Print();
  EXPECT_EQ(Printer->Pages, 2);
  EXPECT_EQ(Numbers, QStringList({"R1:1", "R2:2", "R1:1", "R2:2", "R1:3", "R2:4", "R1:3", "R2:4"}));
  // The figures' label hooks once per ring printed.
  EXPECT_EQ(Hooks.filter("Before").size(), 4);
  EXPECT_EQ(Hooks.filter("After").size(), 4);
  // The total is the copy count; the number is reset after the job.
  for (const QString& C : Counters())
    EXPECT_TRUE(C.endsWith("/2")) << C.toStdString();
  QString V;
  FindSuchValue(Design->SuchTabelle.get(), "lfdNr", V);
  EXPECT_EQ(V, "1");
}

namespace {

// A small square that notes the counter's number it is drawn beside.
class CounterSpy : public TRechteck
{
public:
  CounterSpy(TDocumentContext* Ctx, TZaehlerfeld* Counter, QStringList* Log, const QString& Name)
    : TRechteck(Ctx), FCounter(Counter), FLog(Log), FName(Name)
  {
    SetWidth(2);
    SetHeight(2);
  }
  void PaintTo(TScaleCanvas& Canvas) override
  {
    if (InPrintClipRing(Canvas))
      *FLog << FName + ":" + QString::number(FCounter->Value);
    TRechteck::PaintTo(Canvas);
  }

private:
  TZaehlerfeld* FCounter;
  QStringList* FLog;
  QString FName;
};

// The counter as it is, or held with a small frame in a group (Depth 1) or
// in a group inside a group (Depth 2).
std::unique_ptr<TFigure> InGroups(TDocumentContext* Ctx, std::unique_ptr<TFigure> F, int Depth)
{
  for (int d = 0; d < Depth; ++d) {
    auto G = std::make_unique<TFigureGroup>(Ctx);
    G->SetCenterX(F->CenterX);
    G->SetCenterY(F->CenterY);
    G->SetWidth(F->Width + 2);
    G->SetHeight(F->Height + 2);
    auto Frame = std::make_unique<TRechteck>(Ctx);
    Frame->SetCenterX(F->CenterX);
    Frame->SetCenterY(F->CenterY);
    Frame->SetWidth(F->Width + 2);
    Frame->SetHeight(F->Height + 2);
    G->AddChild(std::move(F));
    G->AddChild(std::move(Frame));
    F = std::move(G);
  }
  return F;
}

} // namespace

// Two rings whose pictures overlap: the second ring's picture holds a corner
// of the first ring. Every ring shows its own counter number in every
// picture, through both copies; the counter goes on from the last ring. The
// same for a counter grouped with a frame, once or twice.
TEST_F(PrintJobTest, RasterPassDrawsEveryRingsCounterWithItsOwnNumber)
{
  Child.SetSheet(1, 1, 210, 297, 0, 0, 0, 0);
  Child.Sheet.Regionen.AddEllipseAt("Ring 1", rfClip | rfZoom, 60, 60, 100, 100, 1);
  Child.Sheet.Regionen.AddEllipseAt("Ring 2", rfClip | rfZoom, 135, 135, 100, 100, 1);
  Child.ClipRing = true;
  Ctx.RingVisible = true;
  Ctx.RingOn = true;
  for (int Depth : {0, 1, 2}) {
    SCOPED_TRACE(Depth);
    Child.Designs.clear();
    Child.Captions.clear();
    TEinzelEtikett* Design = Child.AddDesign(&Ctx, "CD");
    auto Z = std::make_unique<TZaehlerfeld>(&Ctx);
    Z->SetCenterX(90);
    Z->SetCenterY(90);
    Z->SetWidth(10);
    Z->SetHeight(8);
    Z->Value = 1;
    Z->Increment = 7;
    Z->KeepValue = false;
    Z->Recalc();
    TZaehlerfeld* Counter = Z.get();
    Design->AddFigure(InGroups(&Ctx, std::move(Z), Depth), false);
    QStringList Seen;
    // In the first ring's corner that the second ring's picture covers, and
    // in the second ring.
    for (const auto& [Name, At] : {std::pair{"R1", 90.0}, {"R2", 135.0}}) {
      auto S = std::make_unique<CounterSpy>(&Ctx, Counter, &Seen, Name);
      S->SetCenterX(At);
      S->SetCenterY(At);
      Design->AddFigure(std::move(S), false);
    }
    Answers->CIL.PrintStyle = 1;
    Answers->CIL.Copies = 2;
    int Reached = 0;
    Printer->OnNewPage = [&] { Reached = Counter->Value; };
    Print();
    EXPECT_EQ(Printer->Pages, 2);
    EXPECT_EQ(Printer->Page->CallsNamed("StretchDraw").size(), 4u);
    EXPECT_EQ(Seen, QStringList({"R1:1", "R2:8", "R1:1", "R2:8", "R1:15", "R2:22", "R1:15", "R2:22"}));
    // After the first copy's two rings the counter stood at the third label.
    EXPECT_EQ(Reached, 15);
    // Without the keep flag the job ends where it began.
    EXPECT_EQ(Counter->Value, 1);
  }
}

TEST_F(CDTest, ARegionThatCannotPrintIsTold)
{
  // A figure in the second ring fails as it is drawn.
  auto* H = static_cast<HookFigure*>(Design->GetFigure(2));
  H->SetCenterY(220);
  H->ThrowIn = "Paint";
  for (int Style : {0, 1}) {
    SCOPED_TRACE(Style);
    Env.Fakes.Messages->Clear();
    Labels.clear();
    Answers->CIL.PrintStyle = Style;
    Print();
    ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text,
              "Diese Bereiche konnten nicht gedruckt werden: Ring 2: Der Zähler H ist kaputt");
    // The first ring still came out.
    EXPECT_GE(Labels.size(), 1u);
  }
  EXPECT_EQ(Printer->LogOf("EndDoc").size(), 2);
}
} // namespace printing_cd_regions_test_cases
