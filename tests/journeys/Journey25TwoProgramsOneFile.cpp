// Journey 25, label edition, started twice on one document: the first run
// has the document open and changed when a second run (a process of its
// own) opens the same file, changes it and saves it. Ctrl+S in the first
// run then asks whether to replace the file another program changed;
// "Nein" leaves that program's file byte for byte and the window changed,
// "Ja" replaces it with the window's document. A document whose name has
// 251 letters, opened through File > Open, is saved in place with Ctrl+S.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "editor/DocumentSession.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStatusBar>

namespace journeys_journey25_two_programs_one_file_cases {

using namespace journey;

namespace {

QString Document() { return HomeFolder() + QStringLiteral("/Zwei.lzq"); }

QByteArray Md5(const QString& Path)
{
  return QCryptographicHash::hash(FileBytes(Path), QCryptographicHash::Md5);
}

// The document of the command line, once the splash has gone, with the
// keyboard (there is no window manager to hand it over).
TChild* StartDocument()
{
  WaitFor([] { return MainWindow() && MainWindow()->ActiveChild(); }, 15000);
  TChild* c = ActiveDocument();
  EXPECT_TRUE(WaitFor([] { return XKeyboardWindow() == MainWindow()->winId(); }))
    << "the document named on the command line has no keyboard";
  if (c)
    Click(c->MMWin->viewport(), QPoint(3, 3));
  return c;
}

QString Question(const QString& Path)
{
  return QStringLiteral(
           "Die Datei %1 wurde geändert, seit dieses Fenster sie geöffnet oder zuletzt gespeichert "
           "hat (von einem anderen Programm oder auf einem anderen Rechner). Soll sie trotzdem "
           "ersetzt werden? Die dort gemachten Änderungen gehen dann verloren.")
    .arg(Path);
}

} // namespace

TEST(Journey25TwoProgramsOneFile, TheSecondSaveAsksAndNoKeepsBoth)
{
  const QString doc = Document();
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("docfile/every_kind.lzq")), doc));
  QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner);
  // 251 letters: with ".XXXXXX" added (QSaveFile's temporary name) the name
  // would pass the 255 bytes a name may have.
  const QString longDoc =
    HomeFolder() + QLatin1Char('/') + QString(247, QLatin1Char('N')) + QStringLiteral(".lzq");
  ASSERT_TRUE(QFile::copy(doc, longDoc));
  QFile::setPermissions(longDoc, QFile::ReadOwner | QFile::WriteOwner);

  RunEdition(Edition::Label, {doc}, [&] {
    TMaster* m = MainWindow();
    TChild* c = StartDocument();
    ASSERT_NE(c, nullptr);
    const int figuresAtStart = FiguresInFile(doc);
    ASSERT_GT(figuresAtStart, 0);
    // This window's work: one rectangle.
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(15, 12)));
    ASSERT_TRUE(c->Session().Modified);
    const int ours = c->ActiveDesign()->GetFigureCount();
    ASSERT_EQ(ours, figuresAtStart + 1);

    // Meanwhile another run of the program saves its own work into the file.
    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=Journey25TwoProgramsOneFile.DISABLED_AnotherRunSaves")});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }, 240000));
    const QString log = QString::fromLocal8Bit(second.readAll());
    ASSERT_EQ(second.exitCode(), 0) << log.toStdString();
    ASSERT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << log.toStdString();
    const QByteArray others = Md5(doc);
    ASSERT_EQ(FiguresInFile(doc), figuresAtStart + 2) << "the other run's two rectangles";
    // Back to this program's window: a click on its status bar gives it the
    // keyboard again (the other program's window had it).
    // A user looks for the window to be the active one before typing, and
    // clicks again if it is not: the X server's word on the keyboard and the
    // program's on its active window both come a moment after the other
    // program's window is gone.
    const auto keyboardBack = [&] {
      return XKeyboardWindow() == m->winId() && QApplication::activeWindow() == m;
    };
    const QPoint middle(m->statusBar()->width() / 2, m->statusBar()->height() / 2);
    Click(m->statusBar(), middle);
    if (!WaitFor(keyboardBack, 5000))
      Click(m->statusBar(), middle);
    ASSERT_TRUE(WaitFor(keyboardBack, 10000)) << "the window clicked did not get the keyboard back";
    Settle();

    // Ctrl+S here: asked; "Nein" keeps the other's file and this window's work.
    WithMessage([] { Key(Qt::Key_S, Qt::ControlModifier); },
                [&](const QString& Text) {
                  EXPECT_EQ(Text, Question(doc));
                  SaveScreen(QStringLiteral("replace_question"));
                },
                QStringLiteral("Nein"));
    Settle();
    EXPECT_EQ(Md5(doc), others);
    EXPECT_TRUE(c->Session().Modified);
    EXPECT_EQ(c->ActiveDesign()->GetFigureCount(), ours);
    EXPECT_EQ(QDir(HomeFolder()).entryList({QStringLiteral("Zwei.lzq*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Zwei.lzq")});

    // Again, "Ja": the window's document replaces it; then saved as usual.
    WithMessage([] { Key(Qt::Key_S, Qt::ControlModifier); },
                [&](const QString& Text) { EXPECT_EQ(Text, Question(doc)); }, QStringLiteral("Ja"));
    EXPECT_TRUE(WaitFor([&] { return !c->Session().Modified; }));
    EXPECT_NE(Md5(doc), others);
    EXPECT_EQ(FiguresInFile(doc), ours);
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(3, 14), QPointF(15, 20)));
    ASSERT_TRUE(c->Session().Modified);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return !c->Session().Modified; })) << "saved without a question";
    EXPECT_EQ(FiguresInFile(doc), ours + 1);

    // A document whose name has 251 letters, opened through File > Open, is
    // saved in place with Ctrl+S; nothing is left beside it.
    WithModal([] { Key(Qt::Key_O, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("open dialog"));
                EnterFileName(dlg, longDoc);
              });
    ASSERT_TRUE(WaitFor([&] { return ActiveDocument() && ActiveDocument()->Session().FileName == longDoc; }));
    TChild* l = ActiveDocument();
    DrawWith(m, l, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(15, 12)));
    ASSERT_TRUE(l->Session().Modified);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return !l->Session().Modified; })) << "the long name was not saved";
    EXPECT_EQ(FiguresInFile(longDoc), figuresAtStart + 1);
  });
  EXPECT_EQ(QDir(HomeFolder()).entryList({QStringLiteral("NNNN*")}, QDir::Files | QDir::Hidden),
            QStringList{QFileInfo(longDoc).fileName()});
}

// Run by the test above as the other program: it opens the same document,
// draws two rectangles and saves with Ctrl+S, asked nothing (the file is as
// it read it).
TEST(Journey25TwoProgramsOneFile, DISABLED_AnotherRunSaves)
{
  const QString doc = Document();
  RunEdition(Edition::Label, {doc}, [&] {
    TMaster* m = MainWindow();
    TChild* c = StartDocument();
    ASSERT_NE(c, nullptr);
    const int before = FiguresInFile(doc);
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(20, 3), QPointF(30, 12)));
    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(20, 14), QPointF(30, 20)));
    ASSERT_TRUE(c->Session().Modified);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return !c->Session().Modified; }));
    EXPECT_EQ(FiguresInFile(doc), before + 2);
  });
}

} // namespace journeys_journey25_two_programs_one_file_cases
