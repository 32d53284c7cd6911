// Rich text as it comes out on paper: printed to the PDF printer and read
// back with poppler.
#include "PdfPrintSupport.h"

#include "document/RTFText.h"
#include "platform/print/QtPrinter.h"

namespace printing_rich_text_paper_test_cases {

namespace {

class RichTextPaper : public PrintJobTest
{
protected:
  RichTextPaper()
  {
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
    Answers->Auswahl.Pattern = QString(24, '1');
    Answers->Auswahl.LabelCount = 1;
  }
  ~RichTextPaper() override { platform::SetApplicationPrinter(nullptr); }

  // The text of the PDF's first page as poppler reads it, in reading order.
  QString PrintedText()
  {
    QProcess P;
    P.start("pdftotext", {"-layout", Pdf, "-"});
    if (!P.waitForFinished(60000))
      return QString();
    return QString::fromUtf8(P.readAllStandardOutput());
  }

  QTemporaryDir Dir;
  QString Pdf = Dir.filePath("text.pdf");
  TEinzelEtikett* Design = nullptr;
};

} // namespace

// A blank and a hyphen that do not break, as word processors write them
// (\~ and \_), are printed; the optional hyphen (\-) shows nothing inside
// a line. Whether the face has the non-breaking hyphen (DejaVu Sans;
// Arial as Liberation Sans 1), only the hyphen U+2010 (Arial as Liberation
// Sans 2) or neither (Nimbus Sans), paper shows a hyphen.
TEST_F(RichTextPaper, NonBreakingBlanksAndHyphensArePrinted)
{
  RequirePoppler();
  for (const char* Face : {"Arial", "DejaVu Sans", "Nimbus Sans"}) {
    SCOPED_TRACE(Face);
    Child.Designs.clear();
    Child.Captions.clear();
    Design = Child.AddDesign(&Ctx, "Text");
    QFile::remove(Pdf);
    Env.Fakes.FileDialogs->SaveAnswers.push_back(Pdf);
    auto F = std::make_unique<TRTFText>(&Ctx);
    F->SetRTFText(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 ") + Face +
                  ";}}\\f0\\fs24 Zeilenumbruch\\~NBSP 12\\~\\'80 Binde\\_strich Trenn\\-strich}");
    F->SetCenterX(35);
    F->SetCenterY(18);
    F->SetWidth(66);
    F->SetHeight(30);
    Design->AddFigure(std::move(F), false);
    Print();
    ASSERT_TRUE(QFile::exists(Pdf));
    // Poppler reads the non-breaking blank as a blank and the hyphen as the
    // form the face drew.
    const QString Text = PrintedText().simplified();
    for (const QString& Expected :
         {QStringLiteral("Zeilenumbruch NBSP"), QStringLiteral(u"12 €"), QStringLiteral("Trennstrich")})
      EXPECT_TRUE(Text.contains(Expected)) << Expected.toStdString() << " in " << Text.toStdString();
    EXPECT_TRUE(Text.contains(QRegularExpression(QStringLiteral(u"Binde[\u2011\u2010-]strich"))))
      << Text.toStdString();
  }
}

} // namespace printing_rich_text_paper_test_cases
