// Journey 14, label edition: a counter grouped with its frame counts on
// paper as one alone does, and Save as onto the file another window shows
// is refused. A frame drawn and a counter placed by a click are selected
// with Ctrl+A and grouped with Ctrl+G; the document is saved and five
// labels printed to the PDF printer read Nr01 to Nr05. A second window's
// Save as onto that document's file says that it is open in another window
// and stays open; the file on disk and both windows keep what they had.
// Moved away outside the program, the file is still the first window's:
// the second's Save as onto it is refused again, and Ctrl+S in the first
// window (picked from the Window menu) writes it anew.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "document/FigureGroup.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>

namespace journeys_journey14_group_and_open_file_cases {

using namespace journey;

TEST(Journey14GroupAndOpenFile, AGroupedCounterCountsAndAnOpenFileIsNotReplaced)
{
  const QString saved = HomeFolder() + QStringLiteral("/Gruppe.lzq");
  const QString pdf = HomeFolder() + QStringLiteral("/Gruppe.pdf");
  WithNewLabels([&](TMaster* m, TChild* c) {
    QWidget* area = c->MMWin->viewport();
    const double w = c->Etikett().Breite, h = c->Etikett().Hoehe;

    // A frame around the label and a counter by a click in its middle.
    DrawWith(m, c, "cmdRechteck", QRectF(1, 1, w - 2, h - 2));
    WithModal(
      [&] {
        ClickButton(m, QStringLiteral("cmdZaehlerfeld"));
        Click(area, At(c, w / 2, h / 2));
      },
      [](QWidget* dlg) {
        ExpectOnScreen(dlg, QStringLiteral("counter dialog"));
        Retype(Find(dlg, QStringLiteral("edPrefix")), QStringLiteral("Nr"));
        ClickButton(dlg, QStringLiteral("BtnOK"));
      });
    Settle();
    TEinzelEtikett* d = c->ActiveDesign();
    ASSERT_EQ(d->GetFigureCount(), 2);
    ClickButton(m, QStringLiteral("cmdPfeil"));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_G, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(d->GetFigureCount(), 1);
    ASSERT_NE(dynamic_cast<TFigureGroup*>(d->GetFigure(0)), nullptr) << "Ctrl+G made no group";

    // Saved under a name of the user's.
    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("save dialog"));
                EnterFileName(dlg, saved);
              });
    Settle();
    ASSERT_EQ(c->Session().FileName, saved);
    const QByteArray onDisk = FileBytes(saved);
    ASSERT_FALSE(onDisk.isEmpty());

    // Five labels to the PDF printer.
    WithModals([] { Key(Qt::Key_P, Qt::ControlModifier); },
               {[&](QWidget* dlg) {
                  ExpectOnScreen(dlg, QStringLiteral("print dialog"));
                  ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")),
                                QStringLiteral("PDF Datei"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  Retype(Find(dlg, QStringLiteral("edNrLabel")), QStringLiteral("5"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  ClickButton(dlg, QStringLiteral("cmdDrucken"));
                },
                [&](QWidget* name) { EnterFileName(name, pdf); }},
               60000);
    ASSERT_TRUE(QFile::exists(pdf));
    QStringList numbers;
    for (auto it = QRegularExpression(QStringLiteral("Nr\\d+"))
                     .globalMatch(RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
         it.hasNext();)
      numbers << it.next().captured();
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"Nr01", "Nr02", "Nr03", "Nr04", "Nr05"}));

    // A second window: Save as onto the first one's file.
    WithModal([] { Key(Qt::Key_N, Qt::ControlModifier); }, TakeFirstLabel);
    Settle();
    ASSERT_EQ(m->ChildCount(), 2);
    TChild* second = ActiveDocument();
    ASSERT_NE(second, c);
    const QString title = second->windowTitle();
    const QString name = second->Session().FileName;
    QString told;
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSpeichernUnter")});
      },
      {[&](QWidget* dlg) {
        ExpectOnScreen(dlg, QStringLiteral("save as dialog"));
        // The name typed offers the file in a list; Return takes it.
        Retype(Find(dlg, QStringLiteral("fileNameEdit")), saved);
        WithMessage([] { Key(Qt::Key_Return); }, [&](const QString& Text) { told = Text; });
        EXPECT_TRUE(dlg->isVisible()) << "the dialog stays for another name";
        ExpectOnScreen(dlg, QStringLiteral("save as dialog after the message"));
        Key(Qt::Key_Escape);
      }});
    Settle();
    EXPECT_EQ(told,
              QStringLiteral("Die Datei Gruppe.lzq ist in einem anderen Fenster geöffnet. Speichern Sie "
                             "unter einem anderen Namen, oder schließen Sie zuerst das andere Fenster."));
    EXPECT_EQ(FileBytes(saved), onDisk);
    EXPECT_EQ(second->windowTitle(), title);
    EXPECT_EQ(second->Session().FileName, name);
    EXPECT_EQ(c->Session().FileName, saved);
    EXPECT_EQ(m->ChildCount(), 2);

    // The first window's file moved away outside the program: its name is
    // still the first window's. The second's Save as onto it is refused
    // again, and Ctrl+S in the first window writes the file anew.
    ASSERT_TRUE(QFile::rename(saved, saved + QStringLiteral(".weg")));
    told.clear();
    InTurn(
      [] {
        ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSpeichernUnter")});
      },
      {[&](QWidget* dlg) {
        ExpectOnScreen(dlg, QStringLiteral("save as dialog, the file moved away"));
        Retype(Find(dlg, QStringLiteral("fileNameEdit")), saved);
        WithMessage([] { Key(Qt::Key_Return); }, [&](const QString& Text) { told = Text; });
        Key(Qt::Key_Escape);
      }});
    Settle();
    EXPECT_TRUE(
      told.startsWith(QStringLiteral("Die Datei Gruppe.lzq ist in einem anderen Fenster geöffnet.")))
      << told.toStdString();
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_EQ(second->Session().FileName, name);
    // The first window from the Window menu, then Ctrl+S.
    ChooseMenu({QStringLiteral("mnuFenster")});
    QMenu* windows = m->findChild<QMenu*>(QStringLiteral("mnuFenster"));
    QAction* firstItem = nullptr;
    for (QAction* a : windows->actions())
      if (a->text().startsWith(QStringLiteral("&1 ")))
        firstItem = a;
    ASSERT_NE(firstItem, nullptr);
    EXPECT_EQ(firstItem->text(), QStringLiteral("&1 Gruppe.lzq"));
    Click(windows, windows->actionGeometry(firstItem).center());
    ASSERT_TRUE(WaitFor([&] { return m->ActiveChild() == c; }));
    c->SetModified(true);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(saved); })) << "Ctrl+S wrote nothing";
    EXPECT_TRUE(FileBytes(saved).startsWith(onDisk.left(9)));
    EXPECT_FALSE(c->Session().Modified);
  });
}

} // namespace journeys_journey14_group_and_open_file_cases
