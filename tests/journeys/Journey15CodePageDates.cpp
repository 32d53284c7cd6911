// Journey 15, label edition on a German system (code page 1252): a Polish
// text file in Windows-1250 whose schema.ini names that code page is
// attached through the Database menu; the data choice shows its letters and
// its dates with the century; a rich text takes the street, the town and
// the date, and the serial print to a PDF file carries "Świętokrzyska",
// "Łódź" and the dates 1900, 1925, 2000 and 2045 in the German short date
// (pdftotext). The schema.ini still names 1250 afterwards. Before that, a
// schema.ini of more than 1 MB (lines of one letter before the file's
// section) is named as too large on Return in the text-file dialog, which
// stays open and leaves the file as it was.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace journeys_journey15_code_page_dates_cases {

using namespace journey;

TEST(Journey15CodePageDates, PolishFileOnAGermanSystemPrintsItsLettersAndCenturies)
{
  const QString file = QDir(HomeFolder()).filePath(QStringLiteral("miejsca.csv"));
  const QString schema = QDir(HomeFolder()).filePath(QStringLiteral("schema.ini"));
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("miejsca.pdf"));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("datasources/miejsca-1250.csv")), file));
  const QByteArray section =
    "[miejsca.csv]\r\nColNameHeader=true\r\nCharacterSet=1250\r\nFormat=Delimited(;)\r\n";
  const QByteArray tooLarge = QByteArray("x\r\n").repeated(400000) + section;
  const auto writeSchema = [&](const QByteArray& Bytes) {
    QFile ini(schema);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(Bytes);
  };
  writeSchema(tooLarge);

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);

    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
      },
      {[&](QWidget* chooser) {
        WithModal([&] { ClickButton(chooser, QStringLiteral("BtnText")); },
                  [&](QWidget* files) {
                    Retype(Find<QLineEdit>(files, QStringLiteral("fileNameEdit")), file);
                    WithMessage([] { XKeys(QStringLiteral("Return")); },
                                [&](const QString& Text) {
                                  SaveScreen(QStringLiteral("schema_too_large"));
                                  EXPECT_TRUE(Text.contains(QStringLiteral("größer als 1 MB")))
                                    << Text.toStdString();
                                });
                    EXPECT_TRUE(files->isVisible()) << "the text file dialog closed";
                    Key(Qt::Key_Escape);
                    EXPECT_TRUE(WaitFor([&] { return !files->isVisible(); }));
                  });
        Key(Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return !chooser->isVisible(); }));
      }});
    EXPECT_EQ(FileBytes(schema), tooLarge) << "the settings file was changed";
    EXPECT_TRUE(!c->Connector() || !c->Connector()->DataSet()) << "a source was attached";
    writeSchema(section);

    // The grid shows the file's letters and dates as they will print.
    AttachTextFile(file, 4, [](QTableView* grid) {
      const QAbstractItemModel* model = grid->model();
      EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Miejscowość"));
      EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Świętokrzyska 12"));
      EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("Łódź"));
      EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("01.03.1900"));
      SaveScreen(QStringLiteral("data_choice"));
    });
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    EXPECT_TRUE(FileBytes(schema).contains("CharacterSet=1250\r\n")) << FileBytes(schema).constData();

    // Street, town and date, one a line.
    QWidget* area = c->MMWin->viewport();
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 2, 2), At(c, 68, 20)); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("rich-text dialog"));
                ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbSize")), QStringLiteral("9"));
                InsertField(dlg, QStringLiteral("Ulica"));
                Key(Qt::Key_Return);
                InsertField(dlg, QStringLiteral("Miejscowość"));
                Key(Qt::Key_Return);
                InsertField(dlg, QStringLiteral("Data"));
                ExpectOnScreen(dlg, QStringLiteral("rich-text dialog with fields"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);

    PrintSerialToPdf(m, pdf);
  });

  const QString text = PdfText(pdf);
  for (const char* expected : {"Świętokrzyska 12", "Łódź", "Żółkiewskiego 3", "Gdańsk", "01.03.1900",
                               "15.03.1925", "29.02.2000", "31.12.2045"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " not in:\n" << text.toStdString();
  EXPECT_TRUE(FileBytes(schema).contains("CharacterSet=1250\r\n")) << FileBytes(schema).constData();
}

} // namespace journeys_journey15_code_page_dates_cases
