#pragma once

// Sheets to print and what poppler's tools read back from the PDF: the
// number sheet (a 3 x 8 sheet whose labels show their running number and a
// black mark) and the CD sheet (two rings, a red and a blue design box).

#include "PrintFixture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#define RequirePoppler()                                                                                     \
  do {                                                                                                       \
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() ||                                               \
        QStandardPaths::findExecutable("pdftoppm").isEmpty() ||                                              \
        QStandardPaths::findExecutable("pdftotext").isEmpty())                                               \
      GTEST_SKIP() << "poppler-utils are not installed";                                                     \
  } while (false)

// The number sheet: 70 x 36 mm labels, 4.5 mm top margin.
constexpr float NumberBreite = 70, NumberHoehe = 36, NumberRandOben = 4.5f;
// The black mark of every label: 2 x 2 mm about this point of the label.
constexpr float MarkX = 35, MarkY = 25;

inline void MakeNumberSheet(FakePrintChild& Child, FakeDocumentContext& Ctx)
{
  Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
  TEinzelEtikett* D = Child.AddDesign(&Ctx, "Nummern");
  auto T = std::make_unique<TText>(&Ctx);
  T->Text = "{lfdNr}";
  T->HAlign = 0;
  T->VAlign = 0;
  T->Font.SetStyle(0);
  T->Font.SetSize(10);
  T->SetCenterX(15);
  T->SetCenterY(5);
  T->SetWidth(30);
  T->SetHeight(10);
  D->AddFigure(std::move(T), false);
  auto M = std::make_unique<TRechteck>(&Ctx);
  M->SetCenterX(MarkX);
  M->SetCenterY(MarkY);
  M->SetWidth(2);
  M->SetHeight(2);
  M->SetPenColor(clBlack);
  M->SetFillColor(clBlack);
  D->AddFigure(std::move(M), false);
}

// The CD sheet: rings of 120 mm about (105, 75) and (105, 220) on A4.
inline void MakeCDSheet(FakePrintChild& Child, FakeDocumentContext& Ctx)
{
  Child.SetSheet(1, 1, 210, 297, 0, 0, 0, 0);
  Child.Sheet.Regionen.AddEllipseAt("Ring 1", rfClip | rfZoom, 105, 75, 120, 120, 1);
  Child.Sheet.Regionen.AddEllipseAt("Ring 2", rfClip | rfZoom, 105, 220, 120, 120, 1);
  Child.ClipRing = true;
  Ctx.RingVisible = true;
  Ctx.RingOn = true;
  TEinzelEtikett* D = Child.AddDesign(&Ctx, "CD");
  const struct
  {
    double Y;
    TColor C;
  } Boxes[] = {{75, clRed}, {220, clBlue}};
  for (const auto& B : Boxes) {
    auto R = std::make_unique<TRechteck>(&Ctx);
    R->SetCenterX(105);
    R->SetCenterY(B.Y);
    R->SetWidth(140);
    R->SetHeight(140);
    R->SetPenColor(B.C);
    R->SetFillColor(B.C);
    D->AddFigure(std::move(R), false);
  }
}

struct PdfWord
{
  int Page;
  QString Text;
  double XMinMM, YMinMM;
};

struct PdfFacts
{
  int Pages = 0;
  double WidthMM = 0, HeightMM = 0;
  std::vector<PdfWord> Words;
};

inline QString RunTool(const QString& Tool, const QStringList& Args)
{
  QProcess P;
  P.start(Tool, Args);
  if (!P.waitForFinished(60000) || P.exitCode() != 0)
    return QString();
  return QString::fromUtf8(P.readAllStandardOutput());
}

inline PdfFacts ReadPdf(const QString& File)
{
  PdfFacts F;
  const QString Info = RunTool("pdfinfo", {File});
  if (auto M = QRegularExpression("Pages:\\s+(\\d+)").match(Info); M.hasMatch())
    F.Pages = M.captured(1).toInt();
  if (auto M = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(Info); M.hasMatch()) {
    F.WidthMM = M.captured(1).toDouble() * 25.4 / 72;
    F.HeightMM = M.captured(2).toDouble() * 25.4 / 72;
  }
  const QString Html = RunTool("pdftotext", {"-bbox", File, "-"});
  int Page = 0;
  static const QRegularExpression Tag(
    "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">([^<]*)</word>");
  for (auto It = Tag.globalMatch(Html); It.hasNext();) {
    const auto M = It.next();
    if (M.captured(0).startsWith("<page")) {
      ++Page;
      continue;
    }
    F.Words.push_back(
      {Page, M.captured(3), M.captured(1).toDouble() * 25.4 / 72, M.captured(2).toDouble() * 25.4 / 72});
  }
  return F;
}

// Every running number N on its label's corner: label origin plus the
// print offset, within 0.3 mm.
inline void CheckNumberPositions(const PdfFacts& F, double OffsetX, double OffsetY)
{
  int Found = 0;
  for (const PdfWord& W : F.Words) {
    bool Ok = false;
    const int N = W.Text.toInt(&Ok);
    if (!Ok)
      continue;
    ++Found;
    const int P = (N - 1) % 24;
    EXPECT_EQ(W.Page, (N - 1) / 24 + 1) << N;
    EXPECT_NEAR(W.XMinMM, NumberBreite * (P % 3) + OffsetX, 0.3) << N;
    EXPECT_NEAR(W.YMinMM, NumberHoehe * (P / 3) + NumberRandOben + OffsetY, 0.3) << N;
  }
  EXPECT_EQ(Found, 30);
}

// Rasterises the first page at Dpi into Base.png and loads it.
inline QImage SaveRaster(const QString& Pdf, const QString& Base, int Dpi)
{
  QFile::remove(Base + ".png");
  RunTool("pdftoppm", {"-r", QString::number(Dpi), "-png", "-singlefile", "-f", "1", "-l", "1", Pdf, Base});
  return QImage(Base + ".png").convertToFormat(QImage::Format_RGB32);
}

inline QRgb PixelAt(const QImage& Img, int Dpi, double XMM, double YMM)
{
  return Img.pixel(int(XMM * Dpi / 25.4), int(YMM * Dpi / 25.4));
}

inline bool IsWhite(QRgb C) { return qRed(C) > 245 && qGreen(C) > 245 && qBlue(C) > 245; }
inline bool IsGrey(QRgb C)
{
  return std::abs(qRed(C) - qGreen(C)) <= 3 && std::abs(qGreen(C) - qBlue(C)) <= 3;
}

// Inside each ring its box's colour, around the rings white.
inline void CheckCDPixels(const QImage& Img, int Dpi, bool Colour)
{
  const QRgb Red = PixelAt(Img, Dpi, 105, 45), Blue = PixelAt(Img, Dpi, 105, 250);
  if (Colour) {
    EXPECT_TRUE(qRed(Red) > 200 && qGreen(Red) < 60 && qBlue(Red) < 60) << std::hex << Red;
    EXPECT_TRUE(qBlue(Blue) > 200 && qRed(Blue) < 60 && qGreen(Blue) < 60) << std::hex << Blue;
  } else {
    EXPECT_TRUE(IsGrey(Red) && qRed(Red) > 60 && qRed(Red) < 100) << std::hex << Red;
    EXPECT_TRUE(IsGrey(Blue) && qRed(Blue) > 15 && qRed(Blue) < 60) << std::hex << Blue;
  }
  // In the boxes' corners, outside the rings; and far from both.
  for (const auto& [X, Y] : {std::pair{40.0, 12.0}, {170.0, 138.0}, {40.0, 282.0}, {10.0, 150.0}})
    EXPECT_TRUE(IsWhite(PixelAt(Img, Dpi, X, Y)))
      << X << ", " << Y << ": " << std::hex << PixelAt(Img, Dpi, X, Y);
}
