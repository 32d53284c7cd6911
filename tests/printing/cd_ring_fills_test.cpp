// Filled shapes on a CD ring printed with "Etiketten abgrenzen" against the
// same shapes on a plain label: a gradient's clip inside the ring costs the
// page about what it costs on the label (the ring's few curves, not a
// rectangle for each row of its pixels), what the page reserves is what its
// PDF holds, and poppler still shows each fill cut to its shape and ring.
#include "PdfPrintSupport.h"

#include "common/PdfContent.h"
#include "core/FillData.h"
#include "document/Ellipse.h"
#include "platform/PrintedPage.h"
#include "platform/print/QtPrinter.h"

#include <cmath>

namespace printing_cd_ring_fills_test_cases {

namespace {

constexpr double RingX = 105, RingY = 75, RingSize = 120;

class CDRingFillsTest : public PrintJobTest
{
protected:
  CDRingFillsTest()
  {
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    qputenv("TMPDIR", QFile::encodeName(Temp.path()));
  }
  ~CDRingFillsTest() override
  {
    qputenv("TMPDIR", SavedTemp);
    platform::SetApplicationPrinter(nullptr);
  }
  // An A4 page of one label; OnRing: the label is a CD sheet whose ring 1
  // (and an empty ring 2) clip the figures.
  void MakeSheet(bool OnRing)
  {
    Child.Designs.clear();
    Child.Captions.clear();
    Child.Sheet.Regionen.Clear();
    Child.SetSheet(1, 1, 210, 297, 0, 0, 0, 0);
    Child.ClipRing = OnRing;
    Ctx.RingVisible = OnRing;
    Ctx.RingOn = OnRing;
    if (OnRing) {
      Child.Sheet.Regionen.AddEllipseAt("Ring 1", rfClip | rfZoom, RingX, RingY, RingSize, RingSize, 1);
      Child.Sheet.Regionen.AddEllipseAt("Ring 2", rfClip | rfZoom, 105, 220, 120, 120, 1);
    }
    Design = Child.AddDesign(&Ctx, "CD");
    Answers->Auswahl.LabelCount = 1;
    Answers->Auswahl.Pattern = QStringLiteral("1");
  }
  // Count ellipses of 8 x 5 mm filled with Typ, each of its own colours,
  // spread over the ring's inside (and one crossing its edge at the top).
  void AddEllipses(TGradienttyp Typ, int Count)
  {
    for (int i = 0; i < Count; ++i) {
      auto E = std::make_unique<TEllipse>(&Ctx);
      const double A = i * 2.399963, D = 10 + 40 * std::sqrt(double(i) / Count);
      E->SetCenterX(RingX + D * std::cos(A));
      E->SetCenterY(RingY + D * std::sin(A));
      E->SetWidth(8);
      E->SetHeight(5);
      E->SetPenColor(clBlack);
      TFillData F;
      F.SetFillKind(fkGradient);
      F.SetTyp(Typ);
      F.Palette().GetEntry(0)->SetColor(RGB(i & 0xFF, 0x40, 0x80));
      F.Palette().GetEntry(1)->SetColor(RGB(0xFF, (i * 7) & 0xFF, 0x20));
      E->SetFillData(F);
      Design->AddFigure(std::move(E), false);
    }
    // Its centre inside the ring, its top beyond it.
    auto E = std::make_unique<TEllipse>(&Ctx);
    E->SetCenterX(RingX);
    E->SetCenterY(RingY - RingSize / 2 + 4);
    E->SetWidth(30);
    E->SetHeight(20);
    TFillData F;
    F.SetFillKind(fkGradient);
    F.SetTyp(Typ);
    F.Palette().GetEntry(0)->SetColor(clRed);
    F.Palette().GetEntry(1)->SetColor(clRed);
    E->SetFillData(F);
    Design->AddFigure(std::move(E), false);
  }
  struct Printed
  {
    qint64 Reserved = 0; // what the page reserved
    qint64 Held = 0;     // what its PDF page holds
  };
  Printed PrintTo(const QString& File)
  {
    Env.Fakes.Messages->Shown.clear();
    Env.Fakes.FileDialogs->SaveAnswers = {File};
    Print();
    EXPECT_TRUE(Env.Fakes.Messages->Texts().isEmpty())
      << Env.Fakes.Messages->Texts().join('\n').toStdString();
    Printed P;
    P.Reserved = platform::PrintedPageReserved();
    // The page's content, inflated: the writer starts every page with its
    // graphics state.
    for (const QByteArray& Plain : InflatedPdfStreams(File))
      if (Plain.startsWith("/GSa gs"))
        P.Held += Plain.size();
    return P;
  }
  TEinzelEtikett* Design = nullptr;
  QTemporaryDir Dir, Temp;
  QByteArray SavedTemp = qgetenv("TMPDIR");
};

} // namespace

TEST_F(CDRingFillsTest, AGradientInARingCostsAboutWhatItCostsOnALabel)
{
  RequirePoppler();
  constexpr int Count = 150;
  const struct
  {
    const char* Name;
    TGradienttyp Typ;
  } Cases[] = {{"linear", gtLinear}, {"radial", gtRadial}, {"square", gtRect}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Printed Page[2];
    for (bool OnRing : {false, true}) {
      MakeSheet(OnRing);
      Printed Empty = PrintTo(Dir.filePath("empty.pdf"));
      AddEllipses(C.Typ, Count);
      const QString File = Dir.filePath(QStringLiteral("%1_%2.pdf").arg(C.Name).arg(OnRing));
      const Printed Full = PrintTo(File);
      Page[OnRing] = {Full.Reserved - Empty.Reserved, Full.Held - Empty.Held};
      // What the page reserved covers what it holds.
      EXPECT_GE(Page[OnRing].Reserved, Page[OnRing].Held) << OnRing;

      // Each fill within its shape and ring: the red ellipse at the ring's
      // top is red inside the ring, white above it.
      const QImage Img =
        SaveRaster(File, QStringLiteral(QUIRA_TEST_OUT "/cd_ring_fills_%1_%2").arg(C.Name).arg(OnRing), 100);
      ASSERT_FALSE(Img.isNull());
      const QRgb Inside = PixelAt(Img, 100, RingX, RingY - RingSize / 2 + 4);
      EXPECT_TRUE(qRed(Inside) > 200 && qGreen(Inside) < 80) << std::hex << Inside;
      const QRgb Above = PixelAt(Img, 100, RingX, RingY - RingSize / 2 - 3.5);
      EXPECT_EQ(IsWhite(Above), OnRing) << std::hex << Above;
      // Beside an ellipse, inside its box: no gradient.
      EXPECT_TRUE(IsWhite(PixelAt(Img, 100, RingX - 14, RingY - RingSize / 2 + 4 - 9)));
    }
    // What the ring adds is reserved as the page holds it, within a
    // quarter.
    const double Ratio = double(Page[1].Reserved - Page[0].Reserved) / double(Page[1].Held - Page[0].Held);
    EXPECT_GE(Ratio, 0.8) << Page[1].Reserved - Page[0].Reserved << " for " << Page[1].Held - Page[0].Held;
    EXPECT_LE(Ratio, 1.25) << Page[1].Reserved - Page[0].Reserved << " for " << Page[1].Held - Page[0].Held;
    // On the ring each fill also writes the ring's clip (a few curves)
    // twice: into its shape and back.
    EXPECT_LE(Page[1].Reserved, Page[0].Reserved * 3 / 2 + Count * 1000)
      << Page[1].Reserved << " on the ring, " << Page[0].Reserved << " on the label";
    EXPECT_LE(Page[1].Held, Page[0].Held * 3 / 2 + Count * 1000)
      << Page[1].Held << " on the ring, " << Page[0].Held << " on the label";
  }
}

} // namespace printing_cd_ring_fills_test_cases
