// Journey 6, label edition: what goes wrong is said, and nothing else
// changes. A document named on the command line that is missing, a damaged
// document opened with Ctrl+O, a Save as that cannot write and a picture
// file of 0 bytes each give a message; the open document, its name, its
// figures, the settings and the files on disk stay as they were. A pen width
// out of its range is answered by the range message and the dialog stays; a
// counter placed by a click whose numbers outgrow its box on paper names the
// labels that lack them after the print; that message closed, the keyboard
// is back on the main window, though the print's progress window had it.
#include "Journey.h"

#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/Linie.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace journeys_journey6_faults_cases {

using namespace journey;

TEST(Journey6Faults, MessagesAndNothingElse)
{
  const QString missing = HomeFolder() + QStringLiteral("/Fehlt.lzq");
  // A document file that ends in the middle of its first design.
  const QString damaged = HomeFolder() + QStringLiteral("/Kaputt.lzq");
  {
    QDir samples(DataFile(QStringLiteral("docfile")));
    const QStringList docs = samples.entryList({QStringLiteral("*.lzq")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(docs.isEmpty());
    QByteArray bytes = FileBytes(samples.filePath(docs.first()));
    ASSERT_GT(bytes.size(), 64);
    bytes.truncate(bytes.size() / 2);
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  const QByteArray damagedBytes = FileBytes(damaged);
  const QString pictures = HomeFolder() + QStringLiteral("/Bilder");
  ASSERT_TRUE(QDir().mkpath(pictures));
  {
    QFile empty(pictures + QStringLiteral("/leer.png"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  }

  // The start: the missing document is named, then New runs as usual.
  const std::vector<WindowHandler> start{
    [&](QWidget* box) {
      ExpectOnScreen(box, QStringLiteral("message about the missing document"));
      const QString text = box->property("text").toString();
      EXPECT_EQ(text, QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(missing));
      Key(Qt::Key_Return);
    },
    [](QWidget* dlg) {
      ExpectOnScreen(dlg, QStringLiteral("New dialog"));
      ClickButton(dlg, QStringLiteral("BtnOK"));
    }};
  RunEdition(Edition::Label, {missing}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    QWidget* area = c->MMWin->viewport();
    ClickButton(m, QStringLiteral("cmdRechteck"));
    Drag(area, At(c, 3, 3), At(c, 15, 12));
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);

    // A damaged document: a message; the open window stays the only one.
    WithModals([] { Key(Qt::Key_O, Qt::ControlModifier); },
               {[&](QWidget* dlg) {
                  ExpectOnScreen(dlg, QStringLiteral("open dialog"));
                  EnterFileName(dlg, damaged);
                },
                [&](QWidget* box) {
                  ExpectOnScreen(box, QStringLiteral("message about the damaged document"));
                  EXPECT_TRUE(box->property("text").toString().contains(QStringLiteral("Kaputt.lzq")));
                  Key(Qt::Key_Return);
                }});
    Settle();
    EXPECT_EQ(m->ChildCount(), 1);
    EXPECT_EQ(m->ActiveChild(), c);
    EXPECT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    // The main window has the keyboard again, no click needed: Ctrl+O opens
    // the open dialog at once.
    WithModal([] { Key(Qt::Key_O, Qt::ControlModifier); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("open dialog again"));
                Key(Qt::Key_Escape);
              });

    // Save as under a name that cannot be written (its folder is a file):
    // the message, and nothing else changes: the window's name and path,
    // the folder stored for the next dialogs.
    const QString title = c->windowTitle();
    const QString path = c->Session().FileName;
    const QString saveDir =
      GetRegIniFile().ReadString(QStringLiteral("Allgemein"), QStringLiteral("SaveDir"), {});
    const QString unwritable = damaged + QStringLiteral("/Etiketten.lzq");
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSpeichernUnter")});
      },
      {[&](QWidget* dlg) {
         ExpectOnScreen(dlg, QStringLiteral("save dialog"));
         EnterFileName(dlg, unwritable);
       },
       [&](QWidget* box) {
         ExpectOnScreen(box, QStringLiteral("message about the failed save"));
         EXPECT_TRUE(box->property("text").toString().contains(unwritable));
         Key(Qt::Key_Return);
       }});
    Settle();
    EXPECT_EQ(c->windowTitle(), title);
    EXPECT_EQ(c->Session().FileName, path);
    EXPECT_TRUE(c->Session().Modified);
    EXPECT_EQ(GetRegIniFile().ReadString(QStringLiteral("Allgemein"), QStringLiteral("SaveDir"), {}),
              saveDir);

    // A picture of 0 bytes: a message, no figure.
    WithModals(
      [&] {
        ClickButton(m, QStringLiteral("cmdLumare"));
        Drag(area, At(c, 20, 3), At(c, 30, 12));
      },
      {[&](QWidget* dlg) { ChooseFirstPicture(dlg); },
       [&](QWidget* box) {
         ExpectOnScreen(box, QStringLiteral("message about the empty picture"));
         EXPECT_FALSE(box->property("text").toString().isEmpty());
         Key(Qt::Key_Return);
       }});
    Settle();
    EXPECT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    EXPECT_EQ(m->ChildCount(), 1);

    // The rectangle's pen width: 20 mm is refused with the range, the
    // dialog stays with the field focused; 2 mm is taken.
    const auto PenWidthDialog = [](QWidget* dlg) {
      ExpectOnScreen(dlg, QStringLiteral("pen width dialog"));
      auto* width = Find<QLineEdit>(dlg, QStringLiteral("feDicke"));
      ASSERT_NE(width, nullptr);
      WithMessage(
        [&] {
          Retype(width, QStringLiteral("20"));
          Key(Qt::Key_Return);
        },
        [](const QString& Text) {
          EXPECT_TRUE(Text.endsWith(QStringLiteral("Wert muß zwischen 0,001 und 10,00 liegen")))
            << Text.toStdString();
        });
      ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == width; }));
      EXPECT_TRUE(dlg->isVisible());
      // The same by a click on OK: the message comes up between the press
      // and the release, and the button is up again afterwards.
      auto* ok = Find<QPushButton>(dlg, QStringLiteral("cmdOK"));
      ASSERT_NE(ok, nullptr);
      WithMessage([&] { XClick(ok); },
                  [](const QString& Text) {
                    EXPECT_TRUE(Text.endsWith(QStringLiteral("Wert muß zwischen 0,001 und 10,00 liegen")))
                      << Text.toStdString();
                  });
      ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == width; }));
      Settle();
      EXPECT_TRUE(dlg->isVisible());
      EXPECT_FALSE(ok->isDown()) << "OK stays drawn pressed";
      Retype(width, QStringLiteral("2"));
      Key(Qt::Key_Return);
    };
    WithModal([&] { Click(area, At(c, 15, 7), Qt::RightButton); },
              [&](QWidget* menu) {
                ExpectOnScreen(menu, QStringLiteral("context menu of the rectangle"));
                WithModal(
                  [&] { ChooseFromMenu(qobject_cast<QMenu*>(menu), QStringLiteral("mnuStiftdicke")); },
                  PenWidthDialog);
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    auto* rectangle = dynamic_cast<TLinie*>(c->ActiveDesign()->GetFigure(0));
    ASSERT_NE(rectangle, nullptr);
    EXPECT_FLOAT_EQ(rectangle->PenWidth, 2.0f);

    // A counter placed by a click where the view is zoomed in: its box
    // holds one line, "Nr. 01". Printed on 120 labels, the numbers from 100
    // on wrap below the box; after the run the user is told which labels
    // lack them.
    for (int i = 0; i < 6; ++i)
      ClickButton(m, QStringLiteral("cmdZoomIn"));
    Settle();
    const QPoint centre = At(c, c->Etikett().Breite / 2, c->Etikett().Hoehe / 2);
    ASSERT_TRUE(area->rect().contains(centre));
    WithModal(
      [&] {
        ClickButton(m, QStringLiteral("cmdZaehlerfeld"));
        Click(area, centre);
      },
      [](QWidget* dlg) {
        ExpectOnScreen(dlg, QStringLiteral("counter dialog"));
        Retype(Find(dlg, QStringLiteral("edPrefix")), QStringLiteral("Nr. "));
        ClickButton(dlg, QStringLiteral("BtnOK"));
      });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 2);
    const QString pdf = HomeFolder() + QStringLiteral("/Zaehler.pdf");
    const int perSheet = c->Etikett().AnzahlX * c->Etikett().AnzahlY;
    ASSERT_GT(perSheet, 1);
    QString told;
    WithModals([] { Key(Qt::Key_P, Qt::ControlModifier); },
               {[&](QWidget* dlg) {
                  ExpectOnScreen(dlg, QStringLiteral("print dialog"));
                  ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")),
                                QStringLiteral("PDF Datei"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  Retype(Find(dlg, QStringLiteral("edNrLabel")), QStringLiteral("120"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  ClickButton(dlg, QStringLiteral("cmdDrucken"));
                },
                [&](QWidget* name) { EnterFileName(name, pdf); },
                [&](QWidget* box) {
                  ExpectOnScreen(box, QStringLiteral("message about the cut numbers"));
                  told = box->property("text").toString();
                  Key(Qt::Key_Return);
                }},
               60000);
    const auto Place = [&](int Label) {
      return QStringLiteral("%1/%2 (%3)")
        .arg((Label - 1) / perSheet + 1)
        .arg((Label - 1) % perSheet + 1)
        .arg(Label);
    };
    // The message came up as the progress window went, before the keyboard
    // that window handed back had arrived: it is given back again.
    EXPECT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }))
      << "after the message the keyboard is on window " << XKeyboardWindow() << ", not on the main window";
    EXPECT_TRUE(told.startsWith(QStringLiteral("Auf diesen Etiketten (Anzahl: 21) passte ein Text nicht")))
      << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("): \n") + Place(100) + QStringLiteral("\n") + Place(101)))
      << told.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString printed = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_EQ(printed.count(QStringLiteral("Nr.")), 120);
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("\\b99\\b"))));
    EXPECT_FALSE(printed.contains(QRegularExpression(QStringLiteral("\\b1[0-2][0-9]\\b"))));
  });
  EXPECT_EQ(FileBytes(damaged), damagedBytes);
  EXPECT_FALSE(QFile::exists(missing));
}

} // namespace journeys_journey6_faults_cases
