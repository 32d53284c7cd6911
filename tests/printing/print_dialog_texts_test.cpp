// The print dialogs in English: every English text of their sections names
// one of their components and reaches it; pictures of each to look at.
#include "DialogDriver.h"
#include "PrintFixture.h"

#include "core/MemIniFile.h"
#include "core/ui/LocalizerForm.h"
#include "core/ui/SpeedButton.h"
#include "printing/ui/CILDruckDlg.h"
#include "printing/ui/DlgDruckPosition2.h"
#include "printing/ui/DlgDruckauswahl.h"
#include "printing/ui/PreviewProgressDlg.h"
#include "printing/ui/PrintPreviewDlg.h"
#include "printing/ui/VXDruckDlg.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include <functional>
#include <memory>

namespace printing_print_dialog_texts_test_cases {

namespace {

// Constructs each test's English setting: the same bytes go to language file 1 for the dialogs and
// into Texts for the checks, so a dialog's text and the expected text come from one source.
class PrintDialogTexts : public ::testing::Test
{
protected:
  PrintDialogTexts()
  {
    QFile English(":/lang/101.ini");
    EXPECT_TRUE(English.open(QIODevice::ReadOnly));
    const QByteArray Bytes = English.readAll();
    // Writing the file before SetLanguage(1) lets the localizer load these texts when it switches.
    QFile Out(Env.LanguageFile(1));
    EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Bytes);
    Out.close();
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    Texts.LoadFromStream(Buffer);
    Localizer().SetLanguage(1);
  }
  ~PrintDialogTexts() override
  {
    // Language 0 and freed printer support keep this test's state out of later tests.
    Localizer().SetLanguage(0);
    FreePrinterSupport();
  }

  // Every key of the form's section: a component of the form (or the form)
  // showing the English text.
  void CheckSection(TLocalizerForm& Form)
  {
    // The section is the form's class name; each key reads "Name.Property", split at the first
    // dot, so a key such as "BtnOK.Caption" checks property Caption of object BtnOK.
    const QString Section = QString::fromLatin1(Form.metaObject()->className());
    QStringList Keys;
    Texts.ReadSection(Section, Keys);
    EXPECT_GT(Keys.size(), 2) << Section.toStdString();
    TWidgetTextAccess Access;
    for (const QString& Key : Keys) {
      const QString Name = Key.section('.', 0, 0), Property = Key.section('.', 1);
      // A name equal to the form's object name stands for the form itself; any other must be a
      // child object, or the key fails here.
      QObject* C = Name == Form.objectName() ? &Form : Form.findChild<QObject*>(Name);
      ASSERT_NE(C, nullptr) << Section.toStdString() << "/" << Key.toStdString();
      // A caption may go on with the printer's name.
      EXPECT_TRUE(Access.ReadString(C, Property).startsWith(Texts.ReadString(Section, Key, "\x01")))
        << Section.toStdString() << "/" << Key.toStdString();
    }
  }

  TLocalizerEnv Env;
  FakePrinterList Printer;
  TMyMemIniFile Texts;
};

} // namespace

TEST_F(PrintDialogTexts, EveryDialogInEnglish)
{
  {
    TDlgDruckauswahl D;
    // The design list gets three entries before the check and the pictures.
    for (int i = 0; i < 3; ++i)
      D.lbEtikett->addItem(QStringLiteral("Design %1").arg(i + 1));
    CheckSection(D);
    // The title is the English caption followed by the fake printer's name.
    EXPECT_EQ(D.windowTitle(), "Print: Fake Printer");
    D.show();
    // One picture per page, each followed by a click on cmdWeiter that moves on to the next page.
    for (int Page = 0; Page < 4; ++Page) {
      D.grab().save(PictureFile(QStringLiteral("dlgdruckauswahl_%1_eng").arg(Page)));
      QTest::mouseClick(D.cmdWeiter, Qt::LeftButton);
    }
  }
  {
    TVXDruckDlg D;
    D.SetOptions(7);
    CheckSection(D);
    D.grab().save(PictureFile("vxdruckdlg_eng"));
  }
  {
    // The single Yes answers the question asked on OK; building the dialog must ask nothing.
    Env.Fakes.Messages->Answers = {platform::mbYes};
    TCILDruckDlg D;
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
    CheckSection(D);
    D.grab().save(PictureFile("cildruckdlg_eng"));
    // Asked on OK, of the printer that prints.
    WhenModal<TCILDruckDlg>([](TCILDruckDlg& M) { QTest::mouseClick(M.BtnOK, Qt::LeftButton); });
    // Accepted only once the modal handler has clicked OK.
    EXPECT_EQ(D.exec(), QDialog::Accepted);
    ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, "Is the printer Fake driver an inkjet printer?");
  }
  {
    TDlgDruckPosition2 D;
    QTest::mouseClick(D.sbRight, Qt::LeftButton);
    CheckSection(D);
    D.grab().save(PictureFile("dlgdruckposition2_eng"));
  }
  {
    TPreviewProgressDlg D;
    // With 3 and 5 the English format text gives "Page 3 of 5".
    D.SetStatus(FormatLangText("IDS_SEITEXVONX", {3, 5}));
    EXPECT_EQ(D.lblSeiten->text(), "Page 3 of 5");
    CheckSection(D);
    D.grab().save(PictureFile("previewprogress_eng"));
  }
  {
    // This dialog's section is checked, but no picture is saved.
    TPrintPreviewDlg D;
    CheckSection(D);
  }
}
} // namespace printing_print_dialog_texts_test_cases
