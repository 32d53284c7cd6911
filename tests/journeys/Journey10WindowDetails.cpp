// Journey 10, label edition: the small things a new user meets first. A rich
// text placed by a click shows what was typed; the WordArt dialog takes the
// keys at once; the symbol chooser lists the desktop's symbol fonts by
// their names; the picture chooser opens centred on the main window, and
// its texts follow the language switches made while it is kept; the menu
// keys pass the open grid and pen-width drop-downs; Ctrl+A selects the
// copies of the print wizard; the PDF file dialog has a title and proposes
// the document's name; the data-source file dialogs start in the documents
// folder, and the only table of an SQLite file is shown at once; a Shift+click
// on the tool palette's free space makes the main window 800 x 600.
#include "Journey.h"

#include "core/Localizer.h"
#include "core/ScaleCanvas.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXFolderTree.h"
#include "core/ui/VXPenWidthButton.h"
#include "document/CharSymbol.h"
#include "document/EinzelEtikett.h"
#include "document/RTFText.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "editor/ui/VXRastenButton2.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "platform/FontService.h"
#include "printing/DataSet.h"
#include "printing/RSCatcher.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QWindow>

#include <functional>
#include <vector>

namespace journeys_journey10_window_details_cases {

using namespace journey;

namespace {

// The width of Text in Liberation Sans (Arial's stand-in) at Points, in mm.
double TextWidthMM(const QString& Text, int Points)
{
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(Points * 10);
  const QRawFont raw = QRawFont::fromFont(f);
  double w = 0;
  for (const QPointF& a : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(Text)))
    w += a.x();
  return w / 10 * 25.4 / 72;
}

} // namespace

TEST(Journey10WindowDetails, WhatANewUserMeetsFirst)
{
  // The desktop has a documents folder here; the program runs in the home
  // folder, so a dialog that starts there is told apart.
  const QString docs = HomeFolder() + QStringLiteral("/Documents");
  ASSERT_TRUE(QDir().mkpath(docs));
  const QString sqlite = docs + QStringLiteral("/kunden.sqlite");
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("datasources/leer.sqlite")), sqlite));
  QFile::setPermissions(sqlite, QFile::ReadOwner | QFile::WriteOwner);
  const QString pdf = docs + QStringLiteral("/Datei1.pdf");

  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    QWidget* area = c->MMWin->viewport();
    TEinzelEtikett* design = c->ActiveDesign();
    auto* database = m->findChild<QMenu*>(QStringLiteral("mnuDatenbank"));
    ASSERT_TRUE(WaitFor([&] { return database && database->menuAction()->isVisible(); }));

    // The first file dialog of the run, Database > open > text file, starts
    // in the documents folder, not where the program runs.
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
      },
      {[&](QWidget* chooser) {
        ExpectOnScreen(chooser, QStringLiteral("source chooser"));
        WithModal([&] { ClickButton(chooser, QStringLiteral("BtnText")); },
                  [&](QWidget* files) {
                    ExpectOnScreen(files, QStringLiteral("text file dialog"));
                    auto* dialog = qobject_cast<QFileDialog*>(files);
                    ASSERT_NE(dialog, nullptr);
                    EXPECT_EQ(QDir(dialog->directory()), QDir(docs));
                    Key(Qt::Key_Escape);
                  });
        ClickButton(chooser, QStringLiteral("cmdAbbrechen"));
      }});
    EXPECT_TRUE(!c->Connector() || !c->Connector()->DataSet());

    // A rich text placed by a click (no drag) shows the words typed whole,
    // more than the 100 pixels of a click hold.
    const QString word = QString::fromUtf8("Viele Grüße");
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Click(area, At(c, 5, 5)); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("text dialog"));
                auto* view = Find<QAbstractScrollArea>(dlg, QStringLiteral("ZoomView"));
                ASSERT_NE(view, nullptr);
                Click(view->viewport(), QPoint(30, 20));
                Type(word);
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    Settle();
    ASSERT_EQ(design->GetFigureCount(), 1);
    auto* text = dynamic_cast<TRTFText*>(design->GetFigure(0));
    ASSERT_NE(text, nullptr);
    ASSERT_GT(text->TextProperties.FontSize, 0);
    EXPECT_GE(text->BoxWidth(), TextWidthMM(word, text->TextProperties.FontSize))
      << "the box is " << text->Width << " mm wide";
    EXPECT_GT(c->GetScaler().MMToPixels(float(text->Width)), 100);
    EXPECT_GE(text->BoxHeight(), text->TextProperties.FontSize * 25.4 / 72);
    SaveScreen(QStringLiteral("clicked text"));

    // The WordArt dialog: its text is marked, and typing replaces it.
    WithModal([&] { DrawWith(m, c, "cmdWordart", QRectF(QPointF(35, 3), QPointF(67, 12))); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("WordArt dialog"));
                auto* memo = Find<QPlainTextEdit>(dlg, QStringLiteral("meText"));
                ASSERT_NE(memo, nullptr);
                EXPECT_TRUE(memo->hasFocus());
                Type(QStringLiteral("Sommer"));
                EXPECT_EQ(memo->toPlainText(), QStringLiteral("Sommer"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    ASSERT_EQ(design->GetFigureCount(), 2);

    // The symbol chooser offers the desktop's symbol fonts, the filter on.
    WithModal([&] { DrawWith(m, c, "cmdSymbol", QRectF(QPointF(5, 20), QPointF(15, 30))); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("symbol chooser"));
                auto* only = Find<QCheckBox>(dlg, QStringLiteral("chOnlySymbols"));
                auto* fonts = Find<QComboBox>(dlg, QStringLiteral("cbFonts"));
                ASSERT_TRUE(only && fonts);
                EXPECT_TRUE(only->isChecked());
                QStringList listed;
                for (int i = 0; i < fonts->count(); ++i)
                  listed << fonts->itemText(i);
                EXPECT_TRUE(listed.filter(QStringLiteral("Standard Symbols PS")).size() > 0)
                  << listed.join(QStringLiteral(", ")).toStdString();
                // By the names a user knows, without Qt's foundries.
                EXPECT_TRUE(listed.contains(QStringLiteral("Standard Symbols PS")))
                  << listed.join(QStringLiteral(", ")).toStdString();
                for (const QString& f : listed) {
                  EXPECT_TRUE(platform::FontService::IsSymbolWritingSystem(f)) << f.toStdString();
                  EXPECT_FALSE(f.contains(QLatin1Char('['))) << f.toStdString();
                }
                ChooseInCombo(fonts, QStringLiteral("Standard Symbols PS"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    ASSERT_EQ(design->GetFigureCount(), 3);
    EXPECT_NE(dynamic_cast<TCharSymbol*>(design->GetFigure(2)), nullptr);

    // The picture chooser's first run: centred on the main window.
    WithModal([&] { DrawWith(m, c, "cmdLumare", QRectF(QPointF(47, 20), QPointF(60, 30))); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("picture chooser"));
                // Qt centres a dialog allowing for a window frame it
                // cannot see without a window manager: some pixels off.
                const QPoint offset = dlg->frameGeometry().center() - m->frameGeometry().center();
                EXPECT_LE(std::abs(offset.x()), 20) << dlg->frameGeometry().topLeft().x();
                EXPECT_LE(std::abs(offset.y()), 50) << dlg->frameGeometry().topLeft().y();
                ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
              });
    ASSERT_EQ(design->GetFigureCount(), 3);

    // The chooser is kept for the run: a language switch while it waits
    // for its next use reaches the texts it made itself (the documents
    // folder holds no pictures).
    const struct
    {
      const char* Item;
      const char* Code;
      const char* Empty;
      const char* Computer;
    } switches[] = {
      {"mnuSpracheGriechisch", "gre",
       "Δεν υπάρχουν εικόνες (*.BMP, *.JPG, *.JPEG, *.TIF, *.GIF, *.PNG, *.WMF, *.EMF) στον τρέχοντα φάκελο",
       "Υπολογιστής"},
      {"mnuSpracheRussisch", "rus",
       "В текущей папке нет рисунков (*.BMP, *.JPG, *.JPEG, *.TIF, *.GIF, *.PNG, *.WMF, *.EMF)", "Компьютер"},
      {"mnuSpracheDeutsch", "deu",
       "Keine Grafik (*.BMP, *.JPG, *.JPEG, *.TIF, *.GIF, *.PNG, *.WMF, *.EMF) im aktuellen Verzeichnis",
       "Arbeitsplatz"},
    };
    for (const auto& s : switches) {
      SCOPED_TRACE(s.Code);
      ChooseMenu({QStringLiteral("mnuSprache"), QString::fromLatin1(s.Item)});
      Settle();
      ASSERT_EQ(Localizer().GetLanguageCode(), QLatin1String(s.Code));
      WithModal([&] { DrawWith(m, c, "cmdLumare", QRectF(QPointF(47, 20), QPointF(60, 30))); },
                [&](QWidget* dlg) {
                  auto* chooser = qobject_cast<TDlgSelGrafik*>(dlg);
                  ASSERT_NE(chooser, nullptr);
                  const QString where = QStringLiteral("picture chooser in %1").arg(QLatin1String(s.Code));
                  ExpectOnScreen(dlg, where);
                  EXPECT_TRUE(chooser->GridCaption()->isVisible());
                  EXPECT_EQ(chooser->GridCaption()->text(), QString::fromUtf8(s.Empty));
                  ASSERT_NE(chooser->tv->ComputerNode(), nullptr);
                  EXPECT_EQ(chooser->tv->ComputerNode()->text(0), QString::fromUtf8(s.Computer));
                  SaveScreen(where);
                  ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
                });
    }
    ASSERT_EQ(design->GetFigureCount(), 3);

    // Ctrl+S with the grid or the pen-width list open: the list closes, the
    // save dialog comes, nothing is chosen.
    auto* grid = Find<TVXRastenButton2>(m, QStringLiteral("RastenBtn"));
    auto* pen = Find<TVXPenWidthButton>(m, QStringLiteral("VXPenWidthButton1"));
    ASSERT_TRUE(grid && pen);
    const double gridBefore = grid->GitterWeite();
    const double penBefore = pen->PenWidth();
    const struct
    {
      const char* What;
      QWidget* Button;
      QMenu* Menu;
    } lists[] = {{"grid list", grid, grid->findChild<QMenu*>(QStringLiteral("RastenMenu"))},
                 {"pen-width list", static_cast<QWidget*>(pen->ArrowButton()), pen->Menu()}};
    for (const auto& l : lists) {
      SCOPED_TRACE(l.What);
      ASSERT_NE(l.Menu, nullptr);
      Click(l.Button);
      ASSERT_TRUE(WaitFor([&] { return l.Menu->isVisible(); }));
      ExpectOnScreen(l.Menu, QString::fromLatin1(l.What));
      WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
                [](QWidget* dlg) {
                  ExpectOnScreen(dlg, QStringLiteral("save dialog"));
                  Key(Qt::Key_Escape);
                });
      EXPECT_FALSE(l.Menu->isVisible());
    }
    EXPECT_EQ(grid->GitterWeite(), gridBefore);
    EXPECT_EQ(pen->PenWidth(), penBefore);

    // Three of each design: Ctrl+A in the copies field selects the "1".
    // The PDF file dialog has its title and proposes the document's name.
    Click(area, At(c, 65, 35));
    WithModals([] { Key(Qt::Key_P, Qt::ControlModifier); },
               {[](QWidget* dlg) {
                  EXPECT_EQ(dlg->objectName(), QStringLiteral("DlgDruckauswahl"));
                  ExpectOnScreen(dlg, QStringLiteral("print wizard"));
                  ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")),
                                QStringLiteral("PDF Datei"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  auto* copies = Find<QLineEdit>(dlg, QStringLiteral("edNrLabel"));
                  ASSERT_NE(copies, nullptr);
                  ASSERT_TRUE(WaitFor([&] { return copies->isVisible(); }));
                  EXPECT_EQ(copies->text(), QStringLiteral("1"));
                  Click(copies);
                  Key(Qt::Key_A, Qt::ControlModifier);
                  EXPECT_EQ(copies->selectedText(), QStringLiteral("1"));
                  Type(QStringLiteral("3"));
                  EXPECT_EQ(copies->text(), QStringLiteral("3"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  ClickButton(dlg, QStringLiteral("cmdDrucken"));
                },
                [&](QWidget* files) {
                  ExpectOnScreen(files, QStringLiteral("PDF file dialog"));
                  EXPECT_EQ(files->windowTitle(), QStringLiteral("PDF Datei"));
                  auto* name = Find<QLineEdit>(files, QStringLiteral("fileNameEdit"));
                  ASSERT_NE(name, nullptr);
                  EXPECT_EQ(name->text(), QStringLiteral("Datei1.pdf"));
                  auto* dialog = qobject_cast<QFileDialog*>(files);
                  ASSERT_NE(dialog, nullptr);
                  EXPECT_EQ(QDir(dialog->directory()), QDir(docs));
                  EnterFileName(files, pdf);
                }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf); }, 20000));

    // Database > open, another source: an SQLite file's only table shows at
    // once.
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
      },
      {[&](QWidget* chooser) {
         ExpectOnScreen(chooser, QStringLiteral("source chooser"));
         WithModal([&] { ClickButton(chooser, QStringLiteral("BtnAndereQuelle")); },
                   [&](QWidget* link) {
                     ExpectOnScreen(link, QStringLiteral("link dialog"));
                     Retype(Find(link, QStringLiteral("edDatenbank")), sqlite);
                     ClickButton(link, QStringLiteral("BtnOK"));
                   });
       },
       [](QWidget* choice) {
         ExpectOnScreen(choice, QStringLiteral("data choice"));
         auto* tables = Find<QListWidget>(choice, QStringLiteral("liTabellen"));
         auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
         ASSERT_TRUE(tables && grid);
         ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == 4; }))
           << "the grid shows the table's 4 records without a click";
         ASSERT_EQ(tables->count(), 1);
         EXPECT_TRUE(tables->item(0)->isSelected());
         SaveScreen(QStringLiteral("data choice"));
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
    EXPECT_EQ(c->Connector()->DataSet()->RecordCount(), 4);

    // A click with Shift on the tool palette's free space below its buttons
    // gives the main window 800 x 600 pixels; a plain click leaves it.
    QWidget* palette = Find(m, QStringLiteral("panWerkzeug"));
    ASSERT_NE(palette, nullptr);
    const QPoint free(palette->width() / 2, palette->height() - 10);
    ASSERT_EQ(palette->childAt(free), nullptr);
    const QSize before = m->size();
    ASSERT_NE(before, QSize(800, 600));
    Click(palette, free);
    Settle();
    EXPECT_EQ(m->size(), before);
    Click(palette, free, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(WaitFor([&] { return m->size() == QSize(800, 600); })) << m->width() << "x" << m->height();
    SaveScreen(QStringLiteral("main window after shift click on the palette"));

    // The document frames' title-bar buttons are the same pictures on every
    // paint: a new one each time left its name in the toolkit's picture
    // cache for good.
    QStyle* style = QApplication::style();
    for (QStyle::StandardPixmap which :
         {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarCloseButton,
          QStyle::SP_TitleBarNormalButton})
      EXPECT_EQ(style->standardIcon(which).cacheKey(), style->standardIcon(which).cacheKey()) << int(which);
  });

  // Three of the text on the sheet.
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(PdfText(pdf).count(QString::fromUtf8("Grüße")), 3) << PdfText(pdf).toStdString();
}

} // namespace journeys_journey10_window_details_cases
