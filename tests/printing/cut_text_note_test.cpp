// The note of texts that outgrew their box on paper: printed to PDF files
// at the resolutions of a screen, a label printer and an office printer, and
// read back with poppler.
#include "PdfPrintSupport.h"

#include "document/RTFText.h"
#include "document/RotateRTFText.h"
#include "platform/print/PrinterCanvas.h"
#include "richtext/RTFDrawer.h"

#include <QPrinter>

namespace printing_cut_text_note_test_cases {

namespace {

// The test printer of the label printer, drawing each job into a PDF file at
// its resolution (DpiX) instead of recording it.
class PdfAtResolution : public FakePrinterDevice
{
public:
  explicit PdfAtResolution(QString File) : FFile(std::move(File)) {}

  platform::Canvas* GetCanvas() override { return FCanvas.get(); }
  void BeginDoc() override
  {
    FakePrinterDevice::BeginDoc();
    QFile::remove(FFile);
    FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    FPrinter->setOutputFormat(QPrinter::PdfFormat);
    FPrinter->setResolution(DpiX);
    FPrinter->setFullPage(true);
    FPrinter->setPageSize(QPageSize(QPageSize::A4));
    FPrinter->setOutputFileName(FFile);
    FCanvas = std::make_unique<platform::PrinterCanvas>(FPrinter.get());
  }
  void NewPage() override
  {
    FakePrinterDevice::NewPage();
    FCanvas->NewPage();
  }
  void EndDoc() override
  {
    FakePrinterDevice::EndDoc();
    FCanvas.reset();
    FPrinter.reset();
  }
  void Abort() override
  {
    FakePrinterDevice::Abort();
    FCanvas.reset();
    FPrinter.reset();
    QFile::remove(FFile);
  }

private:
  QString FFile;
  std::unique_ptr<QPrinter> FPrinter;
  std::unique_ptr<platform::PrinterCanvas> FCanvas;
};

class CutTextNote : public PrintJobTest
{
protected:
  CutTextNote()
  {
    auto P = std::make_unique<PdfAtResolution>(Pdf);
    Device = P.get();
    platform::SetApplicationPrinter(std::move(P));
    Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
    NewDesign();
    Answers->Auswahl.Pattern = QString(24, '1');
  }
  void NewDesign()
  {
    Child.Designs.clear();
    Child.Captions.clear();
    Design = Child.AddDesign(&Ctx, "Text");
  }
  // The next job at Dpi, nothing said yet.
  void NewJob(int Dpi)
  {
    NewDesign();
    Env.Fakes.Messages->Shown.clear();
    Device->DpiX = Device->DpiY = Dpi;
  }
  ~CutTextNote() override { platform::SetApplicationPrinter(nullptr); }

  // A rich text without margins in a box Width mm wide (0: the width of
  // its widest word) and Lines lines high, its top left at (5, 5) mm.
  TRTFText* AddText(const QByteArray& Rtf, double Width = 0, int Lines = 1)
  {
    TRTFDrawer D;
    D.SetRTF(Rtf);
    float Widest = 0, Height = 0;
    for (const TRTFToken& T : D.Tokens()) {
      if (T.Kind == tkWord)
        Widest = std::max(Widest, T.Width);
      Height = std::max(Height, T.Height);
    }
    auto F = std::make_unique<TRTFText>(&Ctx);
    F->SetRTFText(Rtf);
    F->MarginLeft = F->MarginTop = F->MarginRight = F->MarginBottom = 0;
    F->HAlign = 0;
    F->VAlign = 0;
    const double W = Width > 0 ? Width : Widest;
    const double H = double(Height) * Lines + 0.01;
    F->SetWidth(W);
    F->SetHeight(H);
    F->SetCenterX(5 + W / 2);
    F->SetCenterY(5 + H / 2);
    TRTFText* Text = F.get();
    Design->AddFigure(std::move(F), false);
    return Text;
  }

  QStringList PrintedWords()
  {
    QStringList Words;
    for (const PdfWord& W : ReadPdf(Pdf).Words)
      Words << W.Text;
    return Words;
  }

  QTemporaryDir Dir;
  QString Pdf = Dir.filePath("cut.pdf");
  PdfAtResolution* Device = nullptr;
  TEinzelEtikett* Design = nullptr;
};

// The width of the first word of Rtf, mm.
float WordWidth(const QByteArray& Rtf)
{
  TRTFDrawer D;
  D.SetRTF(Rtf);
  for (const TRTFToken& T : D.Tokens())
    if (T.Kind == tkWord)
      return T.Width;
  return 0;
}

const QByteArray Header = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                          "{\\f1\\fnil\\fcharset238 Arial;}}\\pard\\plain\\f0\\fs24 ";

const QString CutNote =
  QStringLiteral("Auf diesen Etiketten (Anzahl: %1) passte ein Text nicht in sein Feld; "
                 "was nicht hineinpasste, fehlt (Seite/Position und fehlender Text): %2");

} // namespace

// A word exactly as wide as its box comes out whole on paper at every
// resolution, without a note; one that is wider is cut at the box's edge
// and the note names the label and what it lacks, one label a line.
TEST_F(CutTextNote, AWordPrintsWholeWhereItFitsInMillimetresElseCutAndNotedAtEveryResolution)
{
  RequirePoppler();
  struct Text
  {
    QByteArray Rtf;
    // The box's width, mm; 0: as wide as the word.
    float Width;
  };
  const struct
  {
    const char* What;
    std::vector<Text> Texts;
    int Labels;
    QStringList Words;
    QString Note;
  } Cases[] = {
    {"fit",
     {{Header + "Hallo}", 0}, {Header + "\\i Wolf}", 0}, {Header + "Klammer}", 0}},
     1,
     {"Hallo", "Wolf", "Klammer"},
     {}},
    {"cut",
     {{Header + "Klammer}", WordWidth(Header + "Klam}") + 0.2f}},
     2,
     {"Klam", "Klam"},
     CutNote.arg(2).arg("\n1/1 (mer)\n1/2 (mer)")},
  };
  for (const auto& C : Cases)
    for (int Dpi : {96, 203, 300}) {
      SCOPED_TRACE(std::string(C.What) + " at " + std::to_string(Dpi));
      NewJob(Dpi);
      // One below the other, 10 mm apart.
      for (size_t i = 0; i < C.Texts.size(); ++i) {
        TRTFText* F = AddText(C.Texts[i].Rtf, C.Texts[i].Width);
        if (i > 0)
          F->SetCenterY(5 + 10.0 * double(i));
      }
      Answers->Auswahl.LabelCount = C.Labels;
      Print();
      ASSERT_TRUE(QFile::exists(Pdf));
      EXPECT_EQ(PrintedWords(), C.Words);
      EXPECT_EQ(Env.Fakes.Messages->Texts(), C.Note.isEmpty() ? QStringList() : QStringList{C.Note});
    }
}

// A job that fails half-way is thrown away: nothing of it is on paper, so
// nothing is said to be missing there, only why the job failed.
TEST_F(CutTextNote, AFailedJobNamesNoLabel)
{
  AddText(Header + "Klammer}", WordWidth(Header + "Klam}") + 0.2);
  Answers->Auswahl.LabelCount = 30;
  Device->FailAtPage = 1;
  Print();
  EXPECT_EQ(Device->LogOf("Abort"), QStringList({"Abort"}));
  EXPECT_FALSE(QFile::exists(Pdf));
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1) << Env.Fakes.Messages->Texts().join('\n').toStdString();
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Error);
  EXPECT_TRUE(Env.Fakes.Messages->Shown[0].Text.contains("Paper jam"));
}

// A word in two fonts (its letters need two code pages) wraps between its
// runs like two words; the note quotes it as the text has it, in one piece.
TEST_F(CutTextNote, AWordInTwoFontsIsQuotedWhole)
{
  // Room for "Herr Brz" on a line, and for one line.
  TRTFDrawer D;
  D.SetRTF(Header + "Herr Brz}");
  D.Layout(1e6f);
  AddText(Header + "Herr Brz\\f1 \\'eaczyszczykiewicz\\f0  aus \\f1 \\'a3\\'f3d\\'9f}",
          D.Lines().at(0).Width + 0.2);
  Answers->Auswahl.LabelCount = 1;
  Print();
  EXPECT_EQ(Env.Fakes.Messages->Texts(),
            QStringList({CutNote.arg(1).arg(QStringLiteral("\n1/1 (Brzęczyszczykiewicz aus Łódź)"))}));
}

namespace {

// An arc text of Text in Arial at Points, its square Side mm wide about
// (X, Y).
TRotateRTFText* AddArcText(TEinzelEtikett* Design, TDocumentContext* Ctx, const QString& Text, int Points,
                           double Side, double X, double Y, bool Inverted = false)
{
  auto F = std::make_unique<TRotateRTFText>(Ctx);
  F->SetRTFText(
    QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\pard\\plain\\f0\\fs") +
    QByteArray::number(Points * 2) + " " + Text.toLatin1() + "}");
  F->Inverted = Inverted ? 1 : 0;
  F->SetWidth(Side);
  F->SetCenterX(X);
  F->SetCenterY(Y);
  TRotateRTFText* Made = F.get();
  Design->AddFigure(std::move(F), false);
  return Made;
}

// Pixels of ink in the page's box about (X, Y) mm, Half mm each way, at
// 100 dpi.
int InkAbout(const QString& Pdf, double X, double Y, double Half)
{
  const QImage Img = SaveRaster(Pdf, QStringLiteral(QUIRA_TEST_OUT "/cut_text_arc"), 100);
  int Ink = 0;
  for (double YY = Y - Half; YY <= Y + Half; YY += 0.254)
    for (double XX = X - Half; XX <= X + Half; XX += 0.254)
      Ink += !IsWhite(PixelAt(Img, 100, XX, YY));
  return Ink;
}

} // namespace

// An arc text whose letters are taller than its circle's radius (a square
// of 4 mm, 8 pt, 20 letters) has no baseline for them: nothing of it is
// printed, and the note names the label and the text, as for a rich text
// cut by its box; on a CD ring printed directly or as pictures the ring.
// Inverted, the same letters stand on the circle itself and print. An arc
// text whose letters fit prints without a note.
TEST_F(CutTextNote, AnArcTextTooSmallForItsLettersIsNamed)
{
  RequirePoppler();
  const QString Twenty = QStringLiteral("Zwanzig Buchstaben!");
  const struct
  {
    const char* What;
    bool Cd;
    int Style;
    bool Inverted;
    double Side;
    bool Inked;
    QString Note;
  } Cases[] = {
    {"label", false, 0, false, 4, false, CutNote.arg(1).arg("\n1/1 (" + Twenty + ")")},
    {"ring", true, 0, false, 4, false, CutNote.arg(1).arg("\n1/Ring 1 (" + Twenty + ")")},
    {"ring as picture", true, 1, false, 4, false, CutNote.arg(1).arg("\n1/Ring 1 (" + Twenty + ")")},
    {"inverted", false, 0, true, 4, true, {}},
    {"fits", false, 0, false, 40, true, {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    NewJob(300);
    // The text's middle about (30, 20) on the first label, in ring 1 of
    // the CD (a label as large as the page).
    double X = 30, Y = 20, PageY = Y + NumberRandOben;
    Child.Sheet.Regionen.Clear();
    Child.ClipRing = Ctx.RingVisible = Ctx.RingOn = C.Cd;
    if (C.Cd) {
      Child.SetSheet(1, 1, 210, 297, 0, 0, 0, 0);
      Child.Sheet.Regionen.AddEllipseAt("Ring 1", rfClip | rfZoom, 105, 75, 120, 120, 1);
      Answers->CIL.PrintStyle = C.Style;
      X = 105;
      Y = PageY = 40;
    } else {
      Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
    }
    AddArcText(Design, &Ctx, Twenty, 8, C.Side, X, Y, C.Inverted);
    Answers->Auswahl.LabelCount = 1;
    Print();
    ASSERT_TRUE(QFile::exists(Pdf));
    EXPECT_EQ(InkAbout(Pdf, X, PageY, C.Side / 2 + 3) > 0, C.Inked);
    EXPECT_EQ(Env.Fakes.Messages->Texts(), C.Note.isEmpty() ? QStringList() : QStringList{C.Note});
  }
}

// A thousand such arc texts on one CD ring print a blank ring and one note:
// the ring once, with the first five texts and then "...".
TEST_F(CutTextNote, AThousandArcTextsTooSmallOnARingAreOneLabelOfTheNote)
{
  Child.SetSheet(1, 1, 210, 297, 0, 0, 0, 0);
  Child.Sheet.Regionen.AddEllipseAt("Ring 1", rfClip | rfZoom, 105, 75, 120, 120, 1);
  Child.ClipRing = Ctx.RingVisible = Ctx.RingOn = true;
  for (int i = 0; i < 1000; ++i)
    AddArcText(Design, &Ctx, QStringLiteral("Text Nummer %1").arg(i), 8, 4, 60 + (i % 30) * 3, 40 + (i / 30));
  Print();
  ASSERT_TRUE(QFile::exists(Pdf));
  EXPECT_EQ(
    Env.Fakes.Messages->Texts(),
    QStringList{CutNote.arg(1).arg(
      "\n1/Ring 1 (Text Nummer 0; Text Nummer 1; Text Nummer 2; Text Nummer 3; Text Nummer 4; ...)")});
}

} // namespace printing_cut_text_note_test_cases
