// Journey 23, label edition in German: a.lzq and b.lzq both changed,
// Alt+F4, "Nein" for a.lzq and "Abbrechen" for b.lzq: the program stays
// and a.lzq keeps its change. The next Alt+F4 asks about a.lzq again; "Ja"
// saves it with the change (the file holds both rectangles), and
// "Abbrechen" for b.lzq keeps the program.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"

#include <QFile>
#include <QMessageBox>

namespace journeys_journey23_exit_called_off_cases {

using namespace journey;

namespace {

QString Question(const QString& File)
{
  return QStringLiteral("Die Datei %1 wurde noch nicht gespeichert. Wollen Sie sie jetzt speichern?")
    .arg(File);
}

// The save question for File, answered with Button.
WindowHandler Answer(const QString& File, const QString& Button)
{
  return [File, Button](QWidget* box) {
    ExpectOnScreen(box, QStringLiteral("save question"));
    auto* b = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), Question(File));
    ClickButtonCaptioned(box, Button);
  };
}

void SaveAs(const QString& Path)
{
  WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
            [&](QWidget* dlg) {
              ExpectOnScreen(dlg, QStringLiteral("save dialog"));
              EnterFileName(dlg, Path);
            });
  ASSERT_TRUE(QFile::exists(Path));
}

} // namespace

TEST(Journey23ExitCalledOff, NoThenCancelKeepsTheChangesAndTheNextExitAsksAgain)
{
  const QString a = HomeFolder() + QStringLiteral("/a.lzq");
  const QString b = HomeFolder() + QStringLiteral("/b.lzq");
  RunEdition(Edition::Label, {}, {TakeFirstLabel}, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* first = ActiveDocument();
    ASSERT_NE(first, nullptr);
    DrawWith(m, first, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(15, 12)));
    SaveAs(a);
    const QByteArray saved = FileBytes(a);
    // a.lzq changed after its save.
    DrawWith(m, first, "cmdRechteck", QRectF(QPointF(5, 15), QPointF(12, 20)));
    ASSERT_EQ(first->ActiveDesign()->GetFigureCount(), 2);

    WithModal([] { Key(Qt::Key_N, Qt::ControlModifier); }, TakeFirstLabel);
    Settle();
    ASSERT_EQ(m->ChildCount(), 2);
    TChild* second = ActiveDocument();
    ASSERT_NE(second, first);
    DrawWith(m, second, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(15, 12)));
    SaveAs(b);
    DrawWith(m, second, "cmdRechteck", QRectF(QPointF(5, 15), QPointF(12, 20)));

    // The exit: "Nein" for a.lzq, "Abbrechen" for b.lzq.
    InTurn([] { Key(Qt::Key_F4, Qt::AltModifier); },
           {Answer(a, QStringLiteral("Nein")), Answer(b, QStringLiteral("Abbrechen"))});
    Settle();
    ASSERT_TRUE(m->isVisible());
    ASSERT_EQ(m->ChildCount(), 2);
    EXPECT_EQ(first->ActiveDesign()->GetFigureCount(), 2);
    EXPECT_TRUE(first->Session().Modified);
    EXPECT_EQ(FileBytes(a), saved);

    // The next exit asks about a.lzq again: "Ja" saves its change.
    InTurn([] { Key(Qt::Key_F4, Qt::AltModifier); },
           {Answer(a, QStringLiteral("Ja")), Answer(b, QStringLiteral("Abbrechen"))});
    Settle();
    ASSERT_TRUE(m->isVisible());
    ASSERT_EQ(m->ChildCount(), 2);
    EXPECT_NE(FileBytes(a), saved) << "a.lzq was not saved with its change";
    EXPECT_EQ(FiguresInFile(a), 2) << "a.lzq does not hold its two rectangles";
    EXPECT_FALSE(first->Session().Modified);
    EXPECT_TRUE(second->Session().Modified);
  });
}

} // namespace journeys_journey23_exit_called_off_cases
