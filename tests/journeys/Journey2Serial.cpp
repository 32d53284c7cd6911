// Journey 2, label edition, serial printing: a text file of 30 addresses
// with umlauts attached through the Database menu, its fields inserted into
// a rich text and into an EAN-13 barcode through their dialogs, the records
// printed to a PDF file with every position of the first sheet marked used
// ("Alle fehlen"): each name on its own label from position 1 of the first
// page on (pdftotext), each EAN read back (zbarimg).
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
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <map>
#include <set>

namespace journeys_journey2_serial_cases {

using namespace journey;

namespace {

QPoint At(TChild* C, double X, double Y)
{
  TScaleCanvas& s = C->GetScaler();
  return QPoint(s.XToDevice(float(X)), s.YToDevice(float(Y)));
}

// The modal windows that Opens shows one after the other (a command that
// asks several things in turn), each to its handler in order. Each handler
// must close its window.
void InTurn(const std::function<void()>& Opens, const std::vector<std::function<void(QWidget*)>>& Handles)
{
  size_t next = 0;
  bool busy = false;
  QList<QPointer<QWidget>> handled;
  QPointer<QWidget> before = QApplication::activeModalWidget();
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (busy || next >= Handles.size())
      return;
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == before || handled.contains(w) || !w->isVisible() || !w->windowHandle() ||
        !w->windowHandle()->isExposed())
      return;
    busy = true;
    handled << w;
    QPointer<QWidget> window(w);
    Handles[next++](w);
    if (window && window->isVisible()) {
      ADD_FAILURE() << "a window stayed open: " << window->objectName().toStdString();
      if (auto* d = qobject_cast<QDialog*>(window.data()))
        d->reject();
    }
    busy = false;
  });
  poll.start();
  Opens();
  WaitFor([&] { return next >= Handles.size(); }, 10000);
  poll.stop();
  EXPECT_EQ(next, Handles.size()) << "fewer windows came up than expected";
}

// Picks Text from the list of a combo box, as with the mouse.
void ChooseInCombo(QComboBox* Box, const QString& Text)
{
  ASSERT_NE(Box, nullptr);
  const int i = Box->findText(Text);
  ASSERT_GE(i, 0) << Text.toStdString() << " is not offered";
  Click(Box);
  QAbstractItemView* view = Box->view();
  ASSERT_TRUE(WaitFor([&] { return view->isVisible(); })) << "the list did not open";
  ExpectOnScreen(view, QStringLiteral("combo list"));
  const QRect r = view->visualRect(Box->model()->index(i, Box->modelColumn()));
  Click(view->viewport(), r.center());
  ASSERT_TRUE(WaitFor([&] { return !view->isVisible(); }));
  EXPECT_EQ(Box->currentText(), Text);
}

// Clicks the item captioned Text of the popup Menu.
void ChooseMenuText(QMenu* Menu, const QString& Text)
{
  ASSERT_NE(Menu, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Menu->isVisible(); })) << "the menu did not open";
  ExpectOnScreen(Menu, QStringLiteral("field menu"));
  for (QAction* a : Menu->actions())
    if (a->text() == Text) {
      const QRect r = Menu->actionGeometry(a);
      MoveMouse(Menu, r.center());
      Click(Menu, r.center());
      return;
    }
  ADD_FAILURE() << "no item " << Text.toStdString();
}

// An EAN-13 whose check digit is computed as the standard says.
QString Ean13(int N)
{
  QString s = QStringLiteral("40012345%1").arg(N, 4, 10, QLatin1Char('0'));
  int sum = 0;
  for (int i = 0; i < 12; ++i)
    sum += (s[i].unicode() - '0') * (i % 2 ? 3 : 1);
  return s + QChar(u'0' + (10 - sum % 10) % 10);
}

const char* const Surnames[30] = {
  "Müller",  "Schäfer",   "Köhler",   "Jäger",  "Böhm",   "Krüger",  "Wöhler", "Günther", "Hähnel",  "Fröhlich",
  "Löffler", "Mößner",    "Bär",      "Dörr",   "Führer", "Gößwein", "Hübner", "Jünger",  "Kühn",    "Lämmle",
  "Nöth",    "Öztürk",    "Pölzl",    "Rößler", "Süß",    "Tönnies", "Übel",   "Völker",  "Wächter", "Zöllner"};

struct Label
{
  int Page;
  QRectF Mm;
};

} // namespace

TEST(Journey2Serial, CsvFieldsSerialPrint)
{
  // The addresses, UTF-8 with ';' as a spreadsheet writes them.
  const QString csv = QDir(HomeFolder()).filePath(QStringLiteral("adressen.csv"));
  {
    QString text = QStringLiteral("Name;Vorname;Straße;PLZ;Ort;EAN\r\n");
    for (int i = 0; i < 30; ++i)
      text += QString::fromUtf8(Surnames[i]) + QStringLiteral(";Jörg;Hauptstraße %1;50667;Köln;").arg(i + 1) +
              Ean13(i) + QStringLiteral("\r\n");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
  }
  const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("serie.pdf"));
  std::vector<Label> labels;

  const std::vector<WindowHandler> start{[](QWidget* dlg) {
    ExpectOnScreen(dlg, QStringLiteral("New dialog"));
    auto* search = Find<QLineEdit>(dlg, QStringLiteral("edSuchtext"));
    ASSERT_NE(search, nullptr);
    Click(search);
    Type(QStringLiteral("58409"));
    auto* list = Find<QListWidget>(dlg, QStringLiteral("lbArtikel"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitFor([&] { return list->count() == 1; }));
    ClickButton(dlg, QStringLiteral("BtnOK"));
  }};
  RunEdition(Edition::Label, {}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);

    // Database > open: the source chooser, the text file with its options,
    // the data choice, the note that fields can now be inserted. The menu
    // comes with the document window.
    ASSERT_TRUE(WaitFor([&] {
      auto* menu = m->findChild<QMenu*>(QStringLiteral("mnuDatenbank"));
      return menu && menu->menuAction()->isVisible();
    }));
    InTurn([] { ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")}); },
           {[&](QWidget* chooser) {
              ExpectOnScreen(chooser, QStringLiteral("source chooser"));
              WithModal([&] { ClickButton(chooser, QStringLiteral("BtnText")); },
                        [&](QWidget* files) {
                          ExpectOnScreen(files, QStringLiteral("text file dialog"));
                          auto* name = Find<QLineEdit>(files, QStringLiteral("fileNameEdit"));
                          ASSERT_NE(name, nullptr);
                          auto* delimiter = Find<QComboBox>(files, QStringLiteral("cbFeldtrenner"));
                          ASSERT_NE(delimiter, nullptr);
                          EXPECT_EQ(delimiter->currentText(), QStringLiteral(";"));
                          Retype(name, csv);
                          Key(Qt::Key_Return);
                        });
            },
            [](QWidget* choice) {
              ExpectOnScreen(choice, QStringLiteral("data choice"));
              auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
              ASSERT_NE(grid, nullptr);
              ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 30; }))
                << "the grid shows the 30 addresses";
              ClickButton(choice, QStringLiteral("BtnOK"));
            },
            [](QWidget* note) {
              ExpectOnScreen(note, QStringLiteral("fields note"));
              auto* ok = note->findChild<QPushButton*>();
              ASSERT_NE(ok, nullptr);
              Click(ok);
            }});
    ASSERT_NE(c->Connector(), nullptr);
    ASSERT_NE(c->Connector()->DataSet(), nullptr);
    ASSERT_EQ(c->Connector()->DataSet()->RecordCount(), 30);
    EXPECT_EQ(c->Connector()->DataSet()->Fields.value(1).Name, QStringLiteral("Vorname"));
    EXPECT_TRUE(c->Session().Modified) << "the attached source is a change of the document";

    QWidget* area = c->MMWin->viewport();
    // A rich text with the surname, chosen from the dialog's field menu.
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 4, 3), At(c, 66, 11)); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("rich-text dialog"));
                auto* insert = Find<QPushButton>(dlg, QStringLiteral("BtnDBFeldEinfuegen"));
                ASSERT_NE(insert, nullptr);
                ASSERT_TRUE(insert->isVisible()) << "the dialog offers the source's fields";
                Click(insert);
                ChooseMenuText(dlg->findChild<QMenu*>(QStringLiteral("pmDBFelder")), QStringLiteral("Name"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    EXPECT_NE(dynamic_cast<TRTFText*>(c->ActiveDesign()->GetFigure(0)), nullptr);

    // An EAN-13 taking the field "EAN".
    ClickButton(m, QStringLiteral("cmdBarcode"));
    WithModal([&] { Drag(area, At(c, 20, 12), At(c, 62, 34)); },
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

    // File > print: the serial print dialog on the PDF printer, then its
    // file name.
    InTurn([] { ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuDrucken")}); },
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
              auto* name = Find<QLineEdit>(save, QStringLiteral("fileNameEdit"));
              ASSERT_NE(name, nullptr);
              Retype(name, pdf);
              Key(Qt::Key_Return);
            }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf) && QFileInfo(pdf).size() > 0 && m->isEnabled(); }, 60000));
    Settle();
  });

  // Each record's surname on its own label.
  ASSERT_TRUE(QFile::exists(pdf));
  const QString words = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  static const QRegularExpression tag(QStringLiteral(
    "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">([^<]*)</word>"));
  std::map<QString, std::pair<int, QPointF>> where;
  int page = 0;
  for (auto it = tag.globalMatch(words); it.hasNext();) {
    const auto w = it.next();
    if (w.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    where[w.captured(3)] = {page, QPointF(w.captured(1).toDouble() * 25.4 / 72, w.captured(2).toDouble() * 25.4 / 72)};
  }
  ASSERT_EQ(labels.size(), 30u);
  for (int k = 0; k < 30; ++k) {
    const QString name = QString::fromUtf8(Surnames[k]);
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(where.count(name)) << "not printed";
    EXPECT_EQ(where[name].first, labels[k].Page);
    EXPECT_TRUE(labels[k].Mm.contains(where[name].second))
      << where[name].second.x() << ", " << where[name].second.y() << " mm";
  }
  // Each record's EAN on the page of its label.
  for (int p = 1; p <= labels.back().Page; ++p) {
    std::set<QString> want, got;
    for (int k = 0; k < 30; ++k)
      if (labels[k].Page == p)
        want.insert(QStringLiteral("EAN-13:") + Ean13(k));
    for (const QString& code : ReadBarcodes(PdfPage(pdf, 300, p)))
      got.insert(code);
    EXPECT_EQ(got, want) << "page " << p;
  }
}

} // namespace journeys_journey2_serial_cases
