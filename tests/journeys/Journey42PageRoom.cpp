// Journey 42, label edition, a printed page's room on real keys through the
// X server. A 3 x 8 sheet whose label holds radial gradients enough for a
// page of some 60 MB prints to PDF through Ctrl+P and the print wizard
// (one sheet); then a second window takes four pasted photos of 6000 x 6000
// pixels (within its own picture budget, the program past 480 MiB), and
// the same sheet, printed again from the first window, still prints every
// label: a page's room is what the page costs. With a smaller room the
// print ends with the reason, which names the labels the page holds and
// what each needs, and does not advise spreading a label's elements. A
// text file of three records attached, the serial print dialog's
// "Druckvorschau" of that page ends with its reason too (its page named,
// no preview shown), and its print is refused; with the page's own room
// the preview shows the page, and the print writes the PDF.
#include "Journey.h"

#include "core/FillData.h"
#include "core/PictureBudget.h"
#include "document/EinzelEtikett.h"
#include "document/Figure.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/CanvasRecording.h"
#include "platform/Dib.h"
#include "platform/PrintedPage.h"
#include "platform/ResidentMemory.h"
#include "printing/ui/PrintPreviewDlg.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

namespace journeys_journey42_page_room_cases {

using namespace journey;

namespace {

constexpr qint64 MiB = qint64(1) << 20;

// A radial gradient of red and blue in turn, a few hundred bands.
void MakeRadialFill(TFillData& F)
{
  F.SetFillKind(fkGradient);
  F.SetTyp(gtRadial);
  for (int Stop = 1; Stop < 20; ++Stop)
    F.Palette().AddEntry(Stop * 5, Stop % 2 ? 0x0000FF : 0xFF0000);
  F.Palette().SetColorCount(1024);
}

// A photo of 6000 x 6000 pixels as PNG, of its own colour: a smooth
// picture packs small and decodes fast, and holds its 108 MB decoded.
QByteArray LargePhoto(int I)
{
  QImage photo(6000, 6000, QImage::Format_RGB32);
  photo.fill(QColor::fromHsv(I * 80 % 360, 160, 220));
  QPainter p(&photo);
  p.setPen(QPen(Qt::white, 40));
  p.drawLine(0, 0, 6000, 6000 - I * 900);
  p.end();
  QByteArray png;
  QBuffer out(&png);
  out.open(QIODevice::WriteOnly);
  photo.save(&out, "PNG");
  return png;
}

// Ctrl+P and the print wizard on the PDF printer: one sheet, then
// "Drucken" with Enter.
void PrintOneSheet(QWidget* Wizard)
{
  ExpectOnScreen(Wizard, QStringLiteral("print wizard"));
  auto* printers = Find<QComboBox>(Wizard, QStringLiteral("cbDrucker"));
  ASSERT_NE(printers, nullptr);
  if (printers->currentText() != QStringLiteral("PDF Datei"))
    ChooseInCombo(printers, QStringLiteral("PDF Datei"));
  auto* sheets = Find<QRadioButton>(Wizard, QStringLiteral("rbNrBoegen"));
  auto* print = Find<QPushButton>(Wizard, QStringLiteral("cmdDrucken"));
  ASSERT_NE(sheets, nullptr);
  ASSERT_NE(print, nullptr);
  for (int i = 0; i < 4 && !sheets->isVisible(); ++i) {
    XKeys(QStringLiteral("Return"));
    WaitFor([&] { return sheets->isVisible(); }, 1000);
  }
  ASSERT_TRUE(sheets->isVisible()) << "Enter did not lead to the count";
  ClickButton(Wizard, QStringLiteral("rbNrBoegen"));
  ASSERT_TRUE(sheets->isChecked());
  for (int i = 0; i < 4 && !print->isVisible(); ++i) {
    XKeys(QStringLiteral("Return"));
    WaitFor([&] { return print->isVisible(); }, 1000);
  }
  ASSERT_TRUE(print->isVisible()) << "Enter did not lead to the last page";
  XKeys(QStringLiteral("Return"));
  EXPECT_TRUE(WaitFor([&] { return !Wizard->isVisible(); })) << "Enter did not press \"Drucken\"";
}

// The text of the message Opens shows, closed with Enter; empty when none
// came. Other windows (the preview's progress window) come and go on
// their own; a preview window that shows is counted and closed.
QString MessageOf(const std::function<void()>& Opens, int* Previews = nullptr)
{
  QString said;
  bool busy = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (busy || !w || !w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed())
      return;
    busy = true;
    if (auto* box = qobject_cast<QMessageBox*>(w); box && said.isEmpty()) {
      said = box->text().remove(QChar(0x200B));
      ExpectOnScreen(box, QStringLiteral("the page's room message"));
      static int shot = 0;
      SaveScreen(QStringLiteral("message_%1").arg(++shot));
      XKeys(QStringLiteral("Return"));
      EXPECT_TRUE(WaitFor([&] { return !box->isVisible(); })) << "Enter did not close the message";
    } else if (auto* preview = qobject_cast<TPrintPreviewDlg*>(w)) {
      ExpectOnScreen(preview, QStringLiteral("print preview"));
      SaveScreen(QStringLiteral("preview"));
      if (Previews)
        ++*Previews;
      ClickButton(preview, QStringLiteral("BtnSchliessen"));
      EXPECT_TRUE(WaitFor([&] { return !preview->isVisible(); })) << "the preview did not close";
    }
    busy = false;
  });
  poll.start();
  Opens();
  Settle();
  return said;
}

} // namespace

TEST(Journey42PageRoom, APagePrintsBesideOtherDocumentsAndItsPreviewCountsThroughTheSameRoom)
{
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("verlaeufe.pdf"));
  const QString records = QDir(HomeFolder()).filePath(QStringLiteral("nummern.txt"));
  {
    QFile f(records);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Nr;Name\r\n1;Eins\r\n2;Zwei\r\n3;Drei\r\n");
  }
  struct Back
  {
    ~Back() { platform::SetPrintedPageRoom(0); }
  } back;

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    // One box drawn with a radial gradient, copied to some 4.6 MB of page
    // at 600 dpi on each label: the 24 labels past 64 MiB with a page's
    // quarter at the PDF printer's resolution too.
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(40, 30)));
    Settle();
    TEinzelEtikett* design = c->ActiveDesign();
    ASSERT_EQ(design->GetFigureCount(), 1);
    TFillData radial;
    MakeRadialFill(radial);
    ASSERT_TRUE(design->GetFigure(0)->SetFillData(radial));
    platform::RecordingCanvas probe(platform::DT_RASPRINTER, 600, 600, 2000, 2000);
    platform::BeginPrintedPage();
    TFillData one;
    MakeRadialFill(one);
    one.FillPolygon(probe, std::vector<TPoint>{{0, 0}, {874, 0}, {874, 638}, {0, 638}});
    const qint64 perBox = platform::PrintedPageReserved();
    ASSERT_GT(perBox, 20000);
    const qint64 boxes = (qint64(110) << 20) / 24 / perBox + 1;
    for (qint64 i = 1; i < boxes; ++i)
      design->AddFigure(design->GetFigure(0)->Clone(), false);
    c->MMWin->viewport()->update();
    Settle();
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));

    // The sheet prints alone.
    QString said = MessageOf([&] {
      InTurn([] { XKeys(QStringLiteral("ctrl+p")); }, {[](QWidget* wizard) { PrintOneSheet(wizard); },
                                                       [&](QWidget* save) { EnterFileName(save, pdf); }});
      WaitFor([&] { return QFile::exists(pdf) && m->isEnabled(); }, 120000);
    });
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << "the sheet did not print";
    // A page the program once refused beside much else.
    EXPECT_GT(platform::PrintedPageReserved() * 5 / 4, 64 * MiB);
    QFile::remove(pdf);

    // A second window with four large photos pasted.
    InTurn([] { XKeys(QStringLiteral("ctrl+n")); },
           {[](QWidget* dlg) { ChooseArticleInNew(dlg, QStringLiteral("58409")); }});
    TChild* photos = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (photos = ActiveDocument()) != nullptr && photos != c; }))
      << "no second window";
    for (int i = 0; i < 4; ++i) {
      auto* offered = new QMimeData;
      offered->setData(QStringLiteral("image/png"), LargePhoto(i));
      QGuiApplication::clipboard()->setMimeData(offered);
      Key(Qt::Key_V, Qt::ControlModifier);
      ASSERT_TRUE(WaitFor([&] { return photos->ActiveDesign()->GetFigureCount() == i + 1; }, 60000))
        << "photo " << i + 1 << " was not pasted";
    }
    Settle();
    SaveScreen(QStringLiteral("photos"));
    EXPECT_EQ(photos->Context()->PictureBudget()->Used(), 4 * platform::DibBytes(6000, 6000, 24));
    EXPECT_GT(platform::ResidentSetBytes(), platform::DefaultPrintedPageLimit);

    // The first window from the Window menu: its sheet prints again, every
    // label of it.
    ChooseMenu({QStringLiteral("mnuFenster")});
    QMenu* windows = m->findChild<QMenu*>(QStringLiteral("mnuFenster"));
    QAction* firstItem = nullptr;
    for (QAction* a : windows->actions())
      if (a->text().startsWith(QStringLiteral("&1 ")))
        firstItem = a;
    ASSERT_NE(firstItem, nullptr);
    Click(windows, windows->actionGeometry(firstItem).center());
    ASSERT_TRUE(WaitFor([&] { return m->ActiveChild() == c; }));
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    said = MessageOf([&] {
      InTurn([] { XKeys(QStringLiteral("ctrl+p")); }, {[](QWidget* wizard) { PrintOneSheet(wizard); },
                                                       [&](QWidget* save) { EnterFileName(save, pdf); }});
      WaitFor([&] { return QFile::exists(pdf) && m->isEnabled(); }, 120000);
    });
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << "the sheet did not print beside the photos";
    {
      const TEtikett& sheet = c->Etikett();
      const double px = 50 / 25.4;
      // The gradient box of the last label, bottom right.
      ASSERT_FALSE(sheet.Quer);
      const double x = sheet.RandLinks + (sheet.AnzahlX - 1) * (sheet.Breite + sheet.AbstandX);
      const double y = sheet.RandOben + (sheet.AnzahlY - 1) * (sheet.Hoehe + sheet.AbstandY);
      const QRect lastBox(QPoint(int((x + 8) * px), int((y + 8) * px)),
                          QPoint(int((x + 35) * px), int((y + 25) * px)));
      EXPECT_GT(InkIn(PdfPage(pdf, 50), lastBox), 0.5) << "the gradient on the last label";
    }

    // With a room of 26 MiB (a few of its labels), the page ends with the reason:
    // what it holds, and no advice to spread a label's elements.
    platform::SetPrintedPageRoom(qint64(26) << 20);
    QFile::remove(pdf);
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    said = MessageOf([&] {
      InTurn([] { XKeys(QStringLiteral("ctrl+p")); }, {[](QWidget* wizard) { PrintOneSheet(wizard); },
                                                       [&](QWidget* save) { EnterFileName(save, pdf); }});
    });
    EXPECT_TRUE(
      said.startsWith(QStringLiteral("Der Druckauftrag wurde abgebrochen: Die Seite braucht zum Drucken "
                                     "mehr Arbeitsspeicher, als ihr zusteht (27,3\u00a0MB). Sie hält "
                                     "schon ")))
      << said.toStdString();
    EXPECT_TRUE(
      said.contains(QStringLiteral(" Etiketten wie diese. Radiale, konische und quadratische "
                                   "Farbverläufe werden als viele Flächen gedruckt. Es wurde nichts "
                                   "gedruckt. Geben Sie dem Etikett weniger dieser Farbverläufe, oder "
                                   "wählen Sie lineare Farbverläufe.")))
      << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Verteilen"))) << said.toStdString();
    ASSERT_TRUE(WaitFor([&] { return m->isEnabled(); }, 60000));
    EXPECT_FALSE(QFile::exists(pdf)) << "a refused print left its file";

    // Records from a text file: the serial print dialog's preview of the
    // page, in a room of 256 KiB, ends with its reason, and shows nothing.
    AttachTextFile(records, 3);
    WaitForDatabaseMenu(m);
    platform::SetPrintedPageRoom(256 << 10);
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    int previews = 0;
    InTurn([] { XKeys(QStringLiteral("ctrl+p")); }, {[&](QWidget* dialog) {
             ExpectOnScreen(dialog, QStringLiteral("serial print dialog"));
             auto* preview = Find<QPushButton>(dialog, QStringLiteral("BtnDruckvorschau"));
             ASSERT_NE(preview, nullptr);
             ASSERT_TRUE(preview->isVisible());
             said = MessageOf([&] { Click(preview); }, &previews);
             EXPECT_EQ(previews, 0) << "a refused preview showed pages";
             EXPECT_TRUE(
               said.contains(QStringLiteral("Die Druckvorschau konnte nicht erstellt werden: Die Seite 1 "
                                            "braucht für die Vorschau mehr Arbeitsspeicher, als ihr "
                                            "zusteht (262,1\u00a0KB).")))
               << said.toStdString();
             EXPECT_FALSE(said.contains(QStringLiteral("Es wurde nichts gedruckt"))) << said.toStdString();
             // With the page's own room the preview shows.
             platform::SetPrintedPageRoom(0);
             said = MessageOf([&] { Click(preview); }, &previews);
             EXPECT_TRUE(said.isEmpty()) << said.toStdString();
             EXPECT_EQ(previews, 1) << "the preview did not show";
             XKeys(QStringLiteral("Escape"));
             EXPECT_TRUE(WaitFor([&] { return !dialog->isVisible(); })) << "Escape did not close the dialog";
           }});
    ASSERT_TRUE(WaitFor([&] { return m->isEnabled(); }, 60000));

    // The print of it in that room is refused as well; in its own it prints.
    platform::SetPrintedPageRoom(256 << 10);
    ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
    said = MessageOf([&] {
      InTurn([] { XKeys(QStringLiteral("ctrl+p")); },
             {[](QWidget* dialog) { ClickThroughSerialDialog(dialog); },
              [&](QWidget* save) { EnterFileName(save, pdf); }});
    });
    EXPECT_TRUE(
      said.startsWith(QStringLiteral("Der Druckauftrag wurde abgebrochen: Die Seite braucht zum Drucken "
                                     "mehr Arbeitsspeicher, als ihr zusteht (262,1\u00a0KB).")))
      << said.toStdString();
    ASSERT_TRUE(WaitFor([&] { return m->isEnabled(); }, 60000));
    EXPECT_FALSE(QFile::exists(pdf));
    platform::SetPrintedPageRoom(0);
    PrintSerialToPdf(m, pdf);
    EXPECT_TRUE(QFile::exists(pdf));
  });
}

} // namespace journeys_journey42_page_room_cases
