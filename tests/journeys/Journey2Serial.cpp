// Journey 2, label edition, serial printing: a text file of 30 addresses
// with umlauts attached through the Database menu; a letter's salutation
// and the address typed into a rich text around fields chosen from the
// dialog's field menu (text before, between and after the fields, a comma,
// lines that hold only fields); an EAN-13 barcode taking a field; the
// source closed and the same addresses attached as a Windows-1252 file, the
// note about fields closed with Enter and Ctrl+P pressed right after it;
// the records printed to a PDF file with every position of the first sheet
// marked used ("Alle fehlen"): each label's exact lines from position 1 of
// the first page on (pdftotext), each EAN read back (zbarimg). Then a file
// with two columns renamed: the print names the fields it lacks and "Nein"
// stops it; and an empty file: the print says there is nothing to print.
#include "Journey.h"

#include "core/ScaleCanvas.h"
#include "document/Barcode.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/RTFText.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/CanvasPrinter.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"
#include "specials/VXBarcode.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <map>
#include <set>

namespace journeys_journey2_serial_cases {

using namespace journey;

namespace {

// One address of the data file, by its column names.
using Address = std::map<QString, QString>;

// The addresses as another program reads the file (Python's csv module
// wrote it): ";" between fields, the first line the column names.
std::vector<Address> ReadAddresses(const QString& File)
{
  QFile f(File);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << File.toStdString();
  const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  std::vector<Address> out;
  const QStringList names = lines.value(0).split(QLatin1Char(';'));
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList values = lines[i].split(QLatin1Char(';'));
    Address a;
    for (qsizetype k = 0; k < names.size(); ++k)
      a[names[k]] = values.value(k);
    out.push_back(a);
  }
  return out;
}

struct Label
{
  int Page;
  QRectF Mm;
};

} // namespace

TEST(Journey2Serial, CsvFieldsSerialPrint)
{
  // The addresses in both encodings, beside each other in the home folder
  // (the text file dialog writes its schema.ini there).
  const QString utf8 = QDir(HomeFolder()).filePath(QStringLiteral("adressen.csv"));
  const QString ansi = QDir(HomeFolder()).filePath(QStringLiteral("adressen-1252.csv"));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("datasources/adressen.csv")), utf8));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("datasources/adressen-1252.csv")), ansi));
  const std::vector<Address> addresses = ReadAddresses(utf8);
  ASSERT_EQ(addresses.size(), 30u);
  // The same addresses with "Name" and "EAN" renamed, and an empty file.
  const QString renamed = QDir(HomeFolder()).filePath(QStringLiteral("export-neu.csv"));
  const QString empty = QDir(HomeFolder()).filePath(QStringLiteral("leer.csv"));
  {
    QFile in(utf8);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray data = in.readAll();
    const qsizetype eol = data.indexOf("\r\n");
    QList<QByteArray> names = data.left(eol).split(';');
    for (QByteArray& n : names)
      if (n == "Name")
        n = "Nachname";
      else if (n == "EAN")
        n = "Artikelnummer";
    data = names.join(';') + data.mid(eol);
    QFile out(renamed);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
    QFile none(empty);
    ASSERT_TRUE(none.open(QIODevice::WriteOnly));
  }
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("serie.pdf"));
  std::vector<Label> labels;

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    // Database > open: the UTF-8 file. The menu comes with the document
    // window.
    WaitForDatabaseMenu(m);
    AttachTextFile(utf8);
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 30);
    EXPECT_EQ(c->Connector()->DataSet()->Fields.value(1).Name, QStringLiteral("Vorname"));
    EXPECT_TRUE(c->Session().Modified) << "the attached source is a change of the document";

    QWidget* area = c->MMWin->viewport();
    // A rich text: a salutation and the address, typed around fields chosen
    // from the dialog's field menu, in 9 points.
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 2, 2), At(c, 68, 17)); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("rich-text dialog"));
                auto* insert = Find<QPushButton>(dlg, QStringLiteral("BtnDBFeldEinfuegen"));
                ASSERT_NE(insert, nullptr);
                ASSERT_TRUE(insert->isVisible()) << "the dialog offers the source's fields";
                ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbSize")), QStringLiteral("9"));
                Type(QStringLiteral("Guten Tag "));
                InsertField(dlg, QStringLiteral("Anrede"));
                Type(QStringLiteral(" "));
                InsertField(dlg, QStringLiteral("Vorname"));
                Type(QStringLiteral(" "));
                InsertField(dlg, QStringLiteral("Name"));
                Type(QStringLiteral(","));
                Key(Qt::Key_Return);
                InsertField(dlg, QStringLiteral("Straße"));
                Key(Qt::Key_Return);
                InsertField(dlg, QStringLiteral("PLZ"));
                Type(QStringLiteral(" "));
                InsertField(dlg, QStringLiteral("Ort"));
                ExpectOnScreen(dlg, QStringLiteral("rich-text dialog with fields"));
                SaveScreen(QStringLiteral("text with fields"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    EXPECT_NE(dynamic_cast<TRTFText*>(c->ActiveDesign()->GetFigure(0)), nullptr);

    // An EAN-13 taking the field "EAN".
    ClickButton(m, QStringLiteral("cmdBarcode"));
    WithModal([&] { Drag(area, At(c, 20, 19), At(c, 62, 36)); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("barcode dialog"));
                auto* type = Find<QComboBox>(dlg, QStringLiteral("cbTyp"));
                ASSERT_NE(type, nullptr);
                ASSERT_EQ(type->currentData().toInt(), int(btEAN13));
                auto* fields = Find<QComboBox>(dlg, QStringLiteral("cbDatenbankfelder"));
                ASSERT_NE(fields, nullptr);
                ASSERT_TRUE(fields->isVisible()) << "the dialog offers the source's fields";
                ChooseInCombo(fields, QStringLiteral("EAN"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 2);
    auto* barcode = dynamic_cast<TBarcode*>(c->ActiveDesign()->GetFigure(1));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->Barcode().FieldName(), QStringLiteral("EAN"));
    SaveScreen(QStringLiteral("fields"));

    // Where each label of the sheet lies, for reading the PDF.
    const TEtikett& e = c->Etikett();
    const int perSheet = e.AnzahlX * e.AnzahlY;
    for (int k = 0; k < 30; ++k) {
      const int p = k % perSheet;
      const double x = e.RandLinks + (double(e.Breite) + e.AbstandX) * (p % e.AnzahlX);
      const double y = e.RandOben + (double(e.Hoehe) + e.AbstandY) * (p / e.AnzahlX);
      labels.push_back({k / perSheet + 1, QRectF(x, y, e.Breite, e.Hoehe)});
    }

    // The same addresses as a Windows-1252 file take the place of the
    // first (closed, then the other opened); right after the note, with no
    // click, Ctrl+P: the serial print dialog on the PDF printer, then its
    // file name.
    ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankSchliessen")});
    ASSERT_EQ(c->Connector()->DataSet(), nullptr);
    AttachTextFile(ansi);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    EXPECT_EQ(c->Connector()->SourceName(), ansi);
    // Pressed on the keyboard through the X server, as a user does: keys
    // only reach the program when the server has the keyboard on one of its
    // windows.
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }))
      << "after the note the keyboard is on window " << XKeyboardWindow() << ", not on the main window";
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); },
           {[](QWidget* dlg) {
              ExpectOnScreen(dlg, QStringLiteral("serial print dialog"));
              auto* printers = Find<QComboBox>(dlg, QStringLiteral("cbDrucker"));
              ASSERT_NE(printers, nullptr);
              if (printers->currentText() != platform::PdfPrinterName())
                ChooseInCombo(printers, platform::PdfPrinterName());
              auto* next = Find<QPushButton>(dlg, QStringLiteral("BtnWeiter"));
              ASSERT_NE(next, nullptr);
              // On the positions page every position of the first sheet is
              // marked used: that sheet counts as a fresh one, so the labels
              // still start at position 1 of the first page.
              bool allUsed = false;
              for (int i = 0; i < 5 && dlg->isVisible(); ++i) {
                auto* all = Find<QPushButton>(dlg, QStringLiteral("BtnAlleFehlen"));
                if (!allUsed && all && all->isVisible()) {
                  Click(all);
                  Settle();
                  SaveScreen(QStringLiteral("all_used"));
                  allUsed = true;
                }
                Click(next);
                Settle();
              }
              EXPECT_TRUE(allUsed) << "the positions page was shown";
            },
            [&](QWidget* save) {
              ExpectOnScreen(save, QStringLiteral("PDF file dialog"));
              EnterFileName(save, pdf);
            }});
    ASSERT_TRUE(
      WaitFor([&] { return QFile::exists(pdf) && QFileInfo(pdf).size() > 0 && m->isEnabled(); }, 60000));
    Settle();

    // The addresses exported again with two columns renamed: before
    // anything prints, one message names the design's fields the file
    // lacks (the text's and the barcode's); "Nein" prints nothing.
    ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankSchliessen")});
    AttachTextFile(renamed);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); },
           {[](QWidget* dlg) { ClickThroughSerialDialog(dlg); },
            [](QWidget* box) {
              auto* message = qobject_cast<QMessageBox*>(box);
              ASSERT_NE(message, nullptr) << "no message about the missing fields";
              ExpectOnScreen(message, QStringLiteral("missing fields message"));
              EXPECT_EQ(message->text(), QStringLiteral("Die Datenquelle hat diese Felder des Designs nicht: "
                                                        "Name, EAN. Sie bleiben auf den Etiketten leer. "
                                                        "Trotzdem drucken?"));
              SaveScreen(QStringLiteral("missing_fields"));
              ClickButtonCaptioned(message, QStringLiteral("Nein"));
            }});
    Settle();
    EXPECT_TRUE(m->isEnabled());
    // "Ja" prints them empty, and no message lists those fields afterwards.
    const QString blanks = QDir(HomeFolder()).filePath(QStringLiteral("serie-leer.pdf"));
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); },
           {[](QWidget* dlg) { ClickThroughSerialDialog(dlg); },
            [](QWidget* box) {
              auto* message = qobject_cast<QMessageBox*>(box);
              ASSERT_NE(message, nullptr) << "no message about the missing fields";
              ClickButtonCaptioned(message, QStringLiteral("Ja"));
            },
            [&](QWidget* save) {
              ExpectOnScreen(save, QStringLiteral("PDF file dialog"));
              EnterFileName(save, blanks);
            }});
    ASSERT_TRUE(WaitFor(
      [&] { return QFile::exists(blanks) && QFileInfo(blanks).size() > 0 && m->isEnabled(); }, 60000));
    // A message box after the run would be an unexpected window.
    Settle();

    // An empty file (0 bytes): the data choice shows no record, and Ctrl+P
    // says that there is nothing to print instead of offering a print.
    ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankSchliessen")});
    AttachTextFile(empty, 0);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    EXPECT_EQ(c->Connector()->DataSet()->RecordCount(), 0);
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    WithMessage([] { XKeys(QStringLiteral("ctrl+p")); },
                [](const QString& Text) {
                  EXPECT_EQ(Text, QStringLiteral("Die Datenquelle enthält keinen Datensatz. "
                                                 "Es gibt nichts zu drucken."));
                  SaveScreen(QStringLiteral("nothing_to_print"));
                });
    Settle();
  });
  EXPECT_EQ(QDir(HomeFolder()).entryList({QStringLiteral("*.pdf")}),
            QStringList({QStringLiteral("serie-leer.pdf"), QStringLiteral("serie.pdf")}))
    << "nothing printed from the renamed file after \"Nein\", nor from the empty file";

  // Each label's text, read from its text box alone: the typed text with
  // the record's values in place of the fields, line for line.
  ASSERT_TRUE(QFile::exists(pdf));
  ASSERT_EQ(labels.size(), 30u);
  const double pt = 72 / 25.4;
  for (int k = 0; k < 30; ++k) {
    const Address& a = addresses[size_t(k)];
    const QString want =
      QStringLiteral("Guten Tag %1 %2 %3,\n%4\n%5 %6")
        .arg(a.at("Anrede"), a.at("Vorname"), a.at("Name"), a.at("Straße"), a.at("PLZ"), a.at("Ort"));
    SCOPED_TRACE(want.toStdString());
    const QRectF box = labels[size_t(k)].Mm.adjusted(1, 1, -1, -labels[size_t(k)].Mm.height() + 18);
    QString got = RunTool(QStringLiteral("pdftotext"),
                          {QStringLiteral("-f"), QString::number(labels[size_t(k)].Page),
                           QStringLiteral("-l"), QString::number(labels[size_t(k)].Page),
                           QStringLiteral("-x"), QString::number(int(box.left() * pt)), QStringLiteral("-y"),
                           QString::number(int(box.top() * pt)), QStringLiteral("-W"),
                           QString::number(int(box.width() * pt)), QStringLiteral("-H"),
                           QString::number(int(box.height() * pt)), pdf, QStringLiteral("-")});
    got.remove(QLatin1Char('\f'));
    EXPECT_EQ(got.trimmed(), want);
  }
  // Each record's EAN on the page of its label.
  for (int p = 1; p <= labels.back().Page; ++p) {
    std::set<QString> want, got;
    for (int k = 0; k < 30; ++k)
      if (labels[size_t(k)].Page == p)
        want.insert(QStringLiteral("EAN-13:") + addresses[size_t(k)].at("EAN"));
    for (const QString& code : ReadBarcodes(PdfPage(pdf, 300, p)))
      got.insert(code);
    EXPECT_EQ(got, want) << "page " << p;
  }
}

} // namespace journeys_journey2_serial_cases
