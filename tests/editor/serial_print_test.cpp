// Serial printing from the program's own windows: a text file of addresses
// attached through the Database menu, its fields inserted into a rich text
// and a barcode through their dialogs, the records printed to a PDF whose
// text and barcodes are read back by poppler and zbar.
#include "CsvSourceUi.h"
#include "EditorEnv.h"

#include "core/PrinterSupport.h"
#include "core/ui/SpeedButton.h"
#include "document/Barcode.h"
#include "document/EinzelEtikett.h"
#include "document/FigureDialogs.h"
#include "document/RTFText.h"
#include "editor/SnapGrid.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/MMWindow.h"
#include "platform/print/QtPrinter.h"
#include "printing/PrintAnswers.h"
#include "printing/RSCatcher.h"
#include "printing/ui/DatasetDruckDlg.h"
#include "printing/ui/PrintDialogsUi.h"
#include "specials/VXBarcode.h"
#include "specials/ui/BarcodeDlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <set>

namespace editor_serial_print_test_cases {

namespace {

// Delivers the pending deferred deletions first, so windows and dialogs closed with deleteLater
// are really gone, then every other posted event.
void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// Returns only standard output, read as UTF-8. If the program cannot start or runs past 60 s, it
// returns an empty string, so the checks that follow fail instead of hanging.
QString Tool(const QString& Program, const QStringList& Args)
{
  QProcess P;
  P.start(Program, Args);
  if (!P.waitForFinished(60000))
    return QString();
  return QString::fromUtf8(P.readAllStandardOutput());
}

// One record of the address file: a name and its 13-digit EAN, kept as text.
struct Address
{
  const char* Name;
  const char* Ean;
};

// Five records with non-ASCII names, so both the UTF-8 reading of the file and the text in the PDF
// are tested. Their order matters: record k must land on label k.
const Address Addresses[] = {
  {"Änne", "4006381333931"}, {"Jürgen", "4012345678901"}, {"Öztürk", "5901234123457"},
  {"Süß", "9780201379624"},  {"Weiß", "4000417025005"},
};

// Labels of 90 x 80 mm, two across and three down, from (15, 18) mm.
constexpr double LabelW = 90, LabelH = 80, Left = 15, Top = 18;

} // namespace

// Both the text positions and the decoded barcodes come from external tools, so the test is
// skipped when any of them is missing.
TEST(SerialPrint, FieldsChosenInTheDialogsPrintEveryRecordOnItsLabel)
{
  for (const char* T : {"pdftotext", "pdftoppm", "zbarimg"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(T)).isEmpty())
      GTEST_SKIP() << T << " is not installed";
  TEditorEnv env;
  QTemporaryDir dir;
  CsvSourceUi source;
  source.File = dir.filePath(QStringLiteral("adressen.csv"));
  {
    // Semicolon-separated rows with CRLF endings under a header row; every record gets the same
    // town.
    QByteArray csv = "Name;Ort;EAN\r\n";
    for (const Address& A : Addresses)
      csv += QByteArray(A.Name) + ";Köln;" + A.Ean + "\r\n";
    QFile f(source.File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(csv);
    QFile ini(dir.filePath(QStringLiteral("schema.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The schema.ini beside the file says the first row holds the names, the text is UTF-8 (code
    // page 65001) and ";" separates fields. It also makes the EAN column text rather than a
    // number.
    ini.write("[adressen.csv]\r\nColNameHeader=true\r\nCharacterSet=65001\r\nFormat=Delimited(;)\r\n"
              "Col3=EAN Text\r\n");
  }
  // Process-wide hooks used by the menus and dialogs; they are cleared again after the block
  // below, once the window is destroyed.
  SetDataConnectionFactory(&NewDataBaseConnector);
  SetDataSourceUi(&source);
  SetFigureDialogs(std::make_unique<TEditorFigureDialogs>());
  InstallPrintDialogs();
  platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  const QString pdf = dir.filePath(QStringLiteral("serie.pdf"));
  // Queued before printing: the name the PDF printer's save dialog will return.
  env.Fakes.FileDialogs->SaveAnswers.push_back(pdf);
  {
    // The block makes sure the master window and its child are gone before the hooks are removed.
    auto m = env.MakeMaster(TEdition::Label);
    m->resize(1200, 900);
    m->show();
    TChild* c = m->NewChild();
    Settle();
    ASSERT_NE(c, nullptr);
    // Two across and three down gives six labels, so all five records fit on one page. Record k
    // sits in column k % 2 and row k / 2.
    TEtikett sheet;
    sheet.AnzahlX = 2;
    sheet.AnzahlY = 3;
    sheet.Breite = LabelW;
    sheet.Hoehe = LabelH;
    sheet.RandLinks = Left;
    sheet.RandOben = Top;
    c->SetEtikett(sheet);
    ShowDocumentWindowNormal(c);
    c->SetZoom(1);
    SetGridStep(1);
    Settle();

    m->Action(QStringLiteral("mnuDatenbankOeffnen"))->trigger();
    ASSERT_TRUE(source.Errors.isEmpty()) << source.Errors.join('\n').toStdString();
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    // Five records means the header row was taken as field names, not as data.
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 5);
    EXPECT_TRUE(c->Session().Modified) << "an attached source is a change of the document";

    QWidget* surface = c->MMWin->viewport();
    // Turns document coordinates into viewport pixels through the child's current scaler.
    auto at = [&](double X, double Y) {
      return QPoint(c->GetScaler().XToDevice(float(X)), c->GetScaler().YToDevice(float(Y)));
    };
    auto tool = [&](const char* Button) {
      m->SpeedButton(QString::fromLatin1(Button))->click();
      Settle();
    };

    // The rich text: the field "Name" chosen from the dialog's field menu.
    tool("cmdRTF");
    QStringList offered;
    // The click below opens the dialog modally and blocks. This zero-delay timer fires inside the
    // dialog's own event loop, drives it and closes it with OK. A failed ASSERT here only leaves
    // the lambda.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TDlgRTFText*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      ASSERT_TRUE(d->BtnDBFeldEinfuegen->isVisible()) << "the dialog offers the source's fields";
      d->BtnDBFeldEinfuegen->click();
      for (QAction* a : d->pmDBFelder->actions())
        offered << a->text();
      d->pmDBFelder->hide();
      for (QAction* a : d->pmDBFelder->actions())
        if (a->text() == QStringLiteral("Name"))
          a->trigger();
      d->BtnOK->click();
    });
    QTest::mouseClick(surface, Qt::LeftButton, {}, at(10, 10));
    EXPECT_EQ(offered, QStringList({"Name", "Ort", "EAN"}));
    TEinzelEtikett& d = *c->ActiveDesign();
    ASSERT_EQ(d.GetFigureCount(), 1);
    ASSERT_NE(dynamic_cast<TRTFText*>(d.GetFigure(0)), nullptr);

    // The barcode: EAN-13 from the field "EAN".
    tool("cmdBarcode");
    QStringList fields;
    QTimer::singleShot(0, [&] {
      auto* b = qobject_cast<TBarcodeDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(b, nullptr);
      ASSERT_TRUE(b->panDBFeld->isVisible()) << "the dialog offers the source's fields";
      // Picks EAN-13 by the item's data, not by its position in the list.
      b->cbTyp->setCurrentIndex(b->cbTyp->findData(int(btEAN13)));
      for (int i = 0; i < b->cbDatenbankfelder->count(); ++i)
        fields << b->cbDatenbankfelder->itemText(i);
      // As the user picks it from the list.
      const int ean = b->cbDatenbankfelder->findText(QStringLiteral("EAN"));
      b->cbDatenbankfelder->setCurrentIndex(ean);
      // setCurrentIndex does not emit activated; it is emitted by hand so the dialog reacts as it
      // would to a pick by the user.
      emit b->cbDatenbankfelder->activated(ean);
      b->BtnOK->click();
    });
    // The barcode's frame is drawn by dragging from (10, 30) to (70, 60). The move event is built
    // by hand so that it carries the held left button.
    QTest::mousePress(surface, Qt::LeftButton, {}, at(10, 30));
    {
      const QPoint to = at(70, 60);
      QMouseEvent move(QEvent::MouseMove, to, surface->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(surface, &move);
      QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    }
    EXPECT_TRUE(fields.contains(QStringLiteral("EAN")));
    ASSERT_EQ(d.GetFigureCount(), 2);
    auto* barcode = dynamic_cast<TBarcode*>(d.GetFigure(1));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->Barcode().FieldName(), QStringLiteral("EAN"));

    // Print: the serial print dialog, then the PDF printer's file.
    QString dialog;
    QTimer::singleShot(0, [&] {
      auto* s = qobject_cast<TDatasetDruckDlg*>(QApplication::activeModalWidget());
      if (!s)
        return;
      dialog = s->objectName();
      for (int i = 0; i < 5 && s->isVisible(); ++i)
        s->BtnWeiter->click();
    });
    m->Action(QStringLiteral("mnuDrucken"))->trigger();
    EXPECT_EQ(dialog, QStringLiteral("DatasetDruckDlg"));
    Settle();
    c->SetModified(false);
    c->mnuSchliessenClick();
    Settle();
  }
  // Every hook is reset, including the print answers, so later tests do not see this test's
  // printer or data source.
  SetPrintAnswers(nullptr);
  platform::SetApplicationPrinter(nullptr);
  SetFigureDialogs(nullptr);
  SetDataSourceUi(nullptr);
  SetDataConnectionFactory(nullptr);
  ASSERT_TRUE(QFile::exists(pdf));

  // Each record's name on its own label, in the order of the records.
  const QString words = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  // Each word element of pdftotext's -bbox output gives its left edge, its top edge and its text.
  static const QRegularExpression word(
    QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">([^<]*)</word>"));
  std::map<QString, QPointF> where;
  for (auto it = word.globalMatch(words); it.hasNext();) {
    const auto w = it.next();
    where[w.captured(3)] = QPointF(w.captured(1).toDouble() * 25.4 / 72, w.captured(2).toDouble() * 25.4 / 72);
  }
  for (int k = 0; k < 5; ++k) {
    const QString name = QString::fromUtf8(Addresses[k].Name);
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(where.count(name)) << words.left(2000).toStdString();
    // For example, k = 3 gives column 1 and row 1, so x0 = 15 + 90 = 105 and y0 = 18 + 80 = 98.
    // The name must start within 40 × 25 mm of that corner.
    const double x0 = Left + LabelW * (k % 2), y0 = Top + LabelH * (k / 2);
    EXPECT_GE(where[name].x(), x0);
    EXPECT_LT(where[name].x(), x0 + 40);
    EXPECT_GE(where[name].y(), y0);
    EXPECT_LT(where[name].y(), y0 + 25);
  }
  // Each record's EAN read back from the page.
  const QString png = dir.filePath(QStringLiteral("seite"));
  // Renders the page at 300 dpi. With -singlefile the output file is named without a page number,
  // hence png + ".png" below.
  Tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                    QStringLiteral("-singlefile"), pdf, png});
  const QStringList read =
    Tool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png + QStringLiteral(".png")})
      .split(u'\n', Qt::SkipEmptyParts);
  // Compared as sets, because zbarimg reports codes in the order it finds them in the image, not
  // in record order.
  std::set<QString> got(read.begin(), read.end()), want;
  for (const Address& A : Addresses)
    want.insert(QString::fromLatin1(A.Ean));
  EXPECT_EQ(got, want) << read.join(u' ').toStdString();
}

} // namespace editor_serial_print_test_cases
