// Journey 46, what the program says instead of doing nothing. Label
// edition: 30 addresses attached, a rich text taking the name; the serial
// print dialog's "Datensatz von 4 bis 2" is refused on Enter and on
// "Druckvorschau" with a message, the keyboard back in "bis" with its 2
// selected; "6" typed over it prints records 4 to 6 to a PDF file (pdftotext).
// A picture dropped on the main window is named as no document of the
// program, with what the window takes; a picture, the saved document and
// the address table dropped together open the document and name the other
// two. Then the CD-label edition started with the document, its copy and a
// name with a blank typed without quotes: both documents open, the two
// pieces of the name are named; on a new CD document printed on a queue of
// a CUPS server of its own (root only), Escape at the inkjet question
// leaves the print dialog open, stores no print style, and "Abbrechen"
// sends nothing.
#include "../printing/PrivateCups.h"
#include "Journey.h"

#include "core/RegIniFile.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/CanvasPrinter.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>

namespace journeys_journey46_range_drop_escape_cases {

using namespace journey;

namespace {

QString Home(const QString& Name) { return QDir(HomeFolder()).filePath(Name); }

// The saved document, its copy and the files dropped beside it.
QString Document() { return Home(QStringLiteral("adressen.lzq")); }
QString Copy() { return Home(QStringLiteral("kopie.lzq")); }

// Files dragged from a file manager and let go over the main window: the
// window takes the drag and gets the drop, as the window system hands them
// on.
void DropOnMainWindow(TMaster* M, const QStringList& Files)
{
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& f : Files)
    urls << QUrl::fromLocalFile(f);
  data.setUrls(urls);
  const QPoint at = M->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(M, &enter);
  ASSERT_TRUE(enter.isAccepted()) << "the main window refuses the drag";
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(M, &drop);
}

QString NotADocument(const QString& Name)
{
  return Name + QStringLiteral(" ist kein Dokument dieses Programms und wird nicht geöffnet. Auf das "
                               "Programmfenster lassen sich Dokumente des Programms ziehen (*.lzq).");
}

} // namespace

TEST(Journey46RangeDropEscape, ReversedRangeDroppedFilesNamesAndEscape)
{
  const QString csv = Home(QStringLiteral("adressen.csv"));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("datasources/adressen.csv")), csv));
  const QString png = Home(QStringLiteral("Foto.png")), jpeg = Home(QStringLiteral("Urlaub.jpg"));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("pictures/png_palette_8bit.png")), png));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("pictures/jpeg_baseline_420.jpg")), jpeg));
  const QString pdf = Home(QStringLiteral("vier-bis-sechs.pdf"));
  const QString refusal = QStringLiteral("Der Bereich von 4 bis 2 ist leer, denn sein Ende liegt vor seinem "
                                         "Anfang. Bitte geben Sie als Ende 4 oder eine größere Zahl ein.");

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    WaitForDatabaseMenu(m);
    AttachTextFile(csv);
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 30);
    QWidget* area = c->MMWin->viewport();
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 2, 2), At(c, 68, 17)); },
              [](QWidget* dlg) {
                InsertField(dlg, QStringLiteral("Name"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();

    // The serial print: records 4 to 2 refused, 4 to 6 printed.
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); },
           {[&](QWidget* dlg) {
              ExpectOnScreen(dlg, QStringLiteral("serial print dialog"));
              ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")), platform::PdfPrinterName());
              ClickButton(dlg, QStringLiteral("BtnWeiter"));
              QWidget* count = Find(dlg, QStringLiteral("panAnzahl"));
              ASSERT_TRUE(WaitFor([&] { return count->isVisible(); }));
              auto* from = Find<QLineEdit>(dlg, QStringLiteral("edDSVon"));
              auto* to = Find<QLineEdit>(dlg, QStringLiteral("edDSBis"));
              Retype(from, QStringLiteral("4"));
              Retype(to, QStringLiteral("2"));
              EXPECT_TRUE(Find<QRadioButton>(dlg, QStringLiteral("rbDatensaetzeVonBis"))->isChecked());
              const auto backInTheEnd = [&](const char* After) {
                EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == to; }))
                  << After << ": the keyboard is in "
                  << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                  : std::string("nothing"));
                EXPECT_EQ(to->selectedText(), QStringLiteral("2")) << After;
                EXPECT_TRUE(count->isVisible()) << After;
              };
              // Enter is "Weiter".
              WithMessage([] { Key(Qt::Key_Return); },
                          [&](const QString& Text) { EXPECT_EQ(Text, refusal); });
              backInTheEnd("Enter");
              ExpectOnScreen(dlg, QStringLiteral("serial print dialog after the refusal"));
              WithMessage([&] { ClickButton(dlg, QStringLiteral("BtnDruckvorschau")); },
                          [&](const QString& Text) { EXPECT_EQ(Text, refusal); });
              backInTheEnd("Druckvorschau");
              Type(QStringLiteral("6"));
              EXPECT_EQ(to->text(), QStringLiteral("6"));
              Key(Qt::Key_Return);
              QWidget* positions = Find(dlg, QStringLiteral("panEtikettenauswahl"));
              ASSERT_TRUE(WaitFor([&] { return positions->isVisible(); }));
              ClickButton(dlg, QStringLiteral("BtnWeiter"));
            },
            [&](QWidget* save) {
              ExpectOnScreen(save, QStringLiteral("PDF file dialog"));
              EnterFileName(save, pdf);
            }});
    ASSERT_TRUE(
      WaitFor([&] { return QFile::exists(pdf) && QFileInfo(pdf).size() > 0 && m->isEnabled(); }, 60000));
    Settle();

    // Saved, and a copy beside it for the second run.
    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) { EnterFileName(dlg, Document()); });
    ASSERT_TRUE(QFile::exists(Document()));
    ASSERT_TRUE(QFile::copy(Document(), Copy()));

    // A picture dropped: named, no window.
    WithMessage([&] { DropOnMainWindow(m, {png}); },
                [&](const QString& Text) { EXPECT_EQ(Text, NotADocument(png)); });
    EXPECT_EQ(m->ChildCount(), 1);
    ExpectOnScreen(m, QStringLiteral("main window after the dropped picture"));

    // The document closed; a picture, the document and the table dropped.
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    Settle();
    ASSERT_EQ(m->ChildCount(), 0);
    WithMessage(
      [&] {
        DropOnMainWindow(m, {jpeg, Document(), csv});
      },
      [&](const QString& Text) {
        EXPECT_EQ(Text, QStringLiteral("Diese Dateien sind keine Dokumente dieses Programms und "
                                       "werden nicht geöffnet: ") +
                          jpeg + QStringLiteral(", ") + csv +
                          QStringLiteral(". Auf das Programmfenster lassen sich Dokumente des "
                                         "Programms ziehen (*.lzq)."));
      });
    ASSERT_EQ(m->ChildCount(), 1);
    EXPECT_EQ(ActiveDocument()->Session().FileName, Document());
  });

  // Records 4 to 6 (Jäger, Böhm, Krüger), no other.
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = PdfText(pdf);
  for (const char* name : {"Jäger", "Böhm", "Krüger"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << " missing in: " << text.toStdString();
  for (const char* name : {"Schäfer", "Müller", "Köhler", "Wöhler"})
    EXPECT_FALSE(text.contains(QString::fromUtf8(name))) << name << " printed: " << text.toStdString();

  // The second run is a program of its own (this test program again, on
  // the same display and with the same home).
  QProcess second;
  second.setProcessChannelMode(QProcess::MergedChannels);
  second.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=Journey46RangeDropEscape.DISABLED_CDEdition")});
  ASSERT_TRUE(second.waitForStarted());
  ASSERT_TRUE(second.waitForFinished(100000));
  const QString log = QString::fromLocal8Bit(second.readAll());
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << log.toStdString();
}

// Run by the test above: the CD-label edition started with the two
// documents and a name with a blank that came in two pieces; then the
// inkjet question of a new CD document's print answered with Escape.
TEST(Journey46RangeDropEscape, DISABLED_CDEdition)
{
  // The print needs a printer to ask about: a queue of a CUPS server of
  // the journey's own.
  PrivateCups Cups(false);
  const QString queue = QStringLiteral("quira-tinte");
  if (Cups.Skip.isEmpty()) {
    ASSERT_EQ(Cups.AddFileQueue(queue, DataFile(QStringLiteral("ppd/label-203dpi.ppd")),
                                Cups.Path(QStringLiteral("out/cd.raster"))),
              QString());
    qputenv("CUPS_SERVER", QFile::encodeName(Cups.Socket()));
  }
  const QString piece = Home(QStringLiteral("Mein"));
  const std::vector<WindowHandler> start{[&](QWidget* box) {
    ExpectOnScreen(box, QStringLiteral("message about the command line"));
    const QString text = Find<QLabel>(box, QStringLiteral("qt_msgbox_label"))->text().remove(QChar(0x200B));
    EXPECT_EQ(text.split(QRegularExpression(QStringLiteral("[\r\n]+"))),
              QStringList({QStringLiteral("Die Datei ") + piece + QStringLiteral(" wurde nicht gefunden."),
                           QStringLiteral("Die Datei Brief.lzq wurde nicht gefunden.")}));
    Key(Qt::Key_Return);
  }};
  RunEdition(Edition::CD, {Document(), Copy(), piece, QStringLiteral("Brief.lzq")}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    QStringList opened;
    for (TChild* c : m->Children())
      opened << c->Session().FileName;
    EXPECT_EQ(opened, QStringList({Document(), Copy()}));

    if (!Cups.Skip.isEmpty()) {
      std::fprintf(stderr, "The inkjet question is not tried: %s\n", qPrintable(Cups.Skip));
      return;
    }
    // A new CD document, printed on the queue.
    WithModal([] { Key(Qt::Key_N, Qt::ControlModifier); },
              [](QWidget* dlg) {
                EXPECT_EQ(dlg->objectName(), QStringLiteral("DlgSelEtikett"));
                auto* list = Find<QListWidget>(dlg, QStringLiteral("lbEtikett"));
                ASSERT_GT(list->count(), 0);
                Click(list->viewport(), list->visualItemRect(list->item(0)).center());
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    ASSERT_EQ(m->ChildCount(), 3);
    Settle();
    WithModal([] { Key(Qt::Key_P, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                EXPECT_EQ(dlg->objectName(), QStringLiteral("CILDruckDlg"));
                ExpectOnScreen(dlg, QStringLiteral("CD print dialog"));
                ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")), queue);
                auto* inkjet = Find<QRadioButton>(dlg, QStringLiteral("rbNormal"));
                auto* laser = Find<QRadioButton>(dlg, QStringLiteral("rbSeiteAlsBitmap"));
                EXPECT_FALSE(inkjet->isChecked() || laser->isChecked());
                WithModal(
                  [&] { ClickButton(dlg, QStringLiteral("BtnOK")); },
                  [](QWidget* box) {
                    ExpectOnScreen(box, QStringLiteral("inkjet question"));
                    const QString text =
                      Find<QLabel>(box, QStringLiteral("qt_msgbox_label"))->text().remove(QChar(0x200B));
                    EXPECT_TRUE(text.startsWith(QStringLiteral("Ist der Drucker ")) &&
                                text.endsWith(QStringLiteral(" ein Tintenstrahldrucker?")))
                      << text.toStdString();
                    Key(Qt::Key_Escape);
                  });
                Settle();
                EXPECT_TRUE(dlg->isVisible()) << "Escape at the question closed the print dialog";
                EXPECT_FALSE(inkjet->isChecked() || laser->isChecked());
                EXPECT_EQ(GetRegIniFile().ReadInteger(QStringLiteral("Druckoption\\") + queue,
                                                      QStringLiteral("Druckstil"), 2),
                          2);
                ExpectOnScreen(dlg, QStringLiteral("CD print dialog after Escape"));
                ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
              });
    Settle();
    EXPECT_EQ(Cups
                .Tool(QStringLiteral("lpstat"),
                      {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue})
                .trimmed(),
              QString());
    EXPECT_EQ(
      GetRegIniFile().ReadInteger(QStringLiteral("Druckoption\\") + queue, QStringLiteral("Druckstil"), 2),
      2);
  });
}

} // namespace journeys_journey46_range_drop_escape_cases
