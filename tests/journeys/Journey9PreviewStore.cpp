// Journey 9, label edition, started twice: the open dialog's preview of a
// document is kept in "KVTHUMB.DAT" in the per-user data folder, so the
// second run (a process of its own) shows what the first one stored; a name
// that differs only in case is another file, a new file date draws it
// again and a damaged store is only a miss. Ctrl+B
// edits the design's field list in "Felder bearbeiten", although the Fields
// menu is not shown.
#include "Journey.h"

#include "core/KVCompoundFile.h"
#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "editor/ui/VXOpenPictureDialog.h"
#include "pictures/ThumbManager.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScreen>

namespace journeys_journey9_preview_store_cases {

using namespace journey;

namespace {

enum class Seen { Empty, Marker, Drawing };

// The per-user data folder of the label edition, as the desktop names it.
QString StoreFile()
{
  return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/QUIRA/QUIRALabel/KVTHUMB.DAT");
}

void SetFileDate(const QString& Path, const QDateTime& Date)
{
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(Date, QFileDevice::FileModificationTime));
}

// What the preview pane shows on the screen: nothing, the marker that the
// test put into the store (pure blue), or a drawing of the document.
Seen PaneOnScreen(TVXOpenPictureDialog* Dlg)
{
  QWidget* pane = Dlg->CliPanel();
  const QRect r = pane->contentsRect();
  const QPoint at = pane->mapToGlobal(r.topLeft());
  const QImage shot = QGuiApplication::primaryScreen()
                        ->grabWindow(0, at.x(), at.y(), r.width(), r.height())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
  int blue = 0, ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
        ++blue;
      else if (std::min({c.red(), c.green(), c.blue()}) < 200)
        ++ink;
    }
  const int all = std::max(1, shot.width() * shot.height());
  if (blue * 8 > all && blue > 2 * ink)
    return Seen::Marker;
  return ink > 50 ? Seen::Drawing : Seen::Empty;
}

const char* Name(Seen S)
{
  switch (S) {
  case Seen::Empty: return "empty";
  case Seen::Marker: return "the stored marker";
  default: return "a drawing";
  }
}

// Waits until the pane shows Expected (the preview comes 250 ms after the
// selection rests).
void ExpectPane(TVXOpenPictureDialog* Dlg, Seen Expected, const char* What)
{
  Seen seen = Seen::Empty;
  const bool ok = WaitFor(
    [&] {
      seen = PaneOnScreen(Dlg);
      return seen == Expected;
    },
    4000);
  EXPECT_TRUE(ok) << What << ": the pane shows " << Name(seen) << ", not " << Name(Expected);
  ExpectOnScreen(Dlg, QString::fromLatin1(What));
}

TVXOpenPictureDialog* OpenDialog(QWidget* W)
{
  auto* dlg = dynamic_cast<TVXOpenPictureDialog*>(W);
  EXPECT_NE(dlg, nullptr) << "the open dialog has no preview pane";
  return dlg;
}

// Types the document's name and lets the selection rest on it.
void SelectFile(QWidget* Dlg, const QString& Path)
{
  Retype(Find<QLineEdit>(Dlg, QStringLiteral("fileNameEdit")), Path);
  // The list of matching names that opens under the field is put away.
  WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 500);
  if (QWidget* popup = QApplication::activePopupWidget()) {
    Key(Qt::Key_Escape);
    WaitFor([popup] { return !popup->isVisible(); });
  }
}

// "Vorschau" off and on again: the current file is previewed anew.
void PreviewAgain(QWidget* Dlg)
{
  ClickButton(Dlg, QStringLiteral("CheckBox1"));
  ClickButton(Dlg, QStringLiteral("CheckBox1"));
}

// The document of the command line opens once the splash has gone; a
// click into it gives the window the keyboard (there is no window manager
// to do that).
TChild* StartDocument()
{
  WaitFor([] { return MainWindow() && MainWindow()->ActiveChild(); }, 15000);
  TChild* c = ActiveDocument();
  // The keyboard is on the main window before anybody clicks it, with no
  // window manager to hand it over.
  EXPECT_TRUE(WaitFor([] { return XKeyboardWindow() == MainWindow()->winId(); }))
    << "the document named on the command line has no keyboard";
  if (c)
    Click(c->MMWin->viewport(), QPoint(3, 3));
  return c;
}

QStringList Items(QListWidget* L)
{
  QStringList out;
  for (int i = 0; i < L->count(); ++i)
    out << L->item(i)->text();
  return out;
}

} // namespace

QString Document() { return HomeFolder() + QStringLiteral("/Vorschau.lzq"); }
QString LookAlike() { return HomeFolder() + QStringLiteral("/vorschau.lzq"); }

TEST(Journey9PreviewStore, PreviewsKeptBetweenRunsAndFieldsEdited)
{
  const QString doc = Document();
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("docfile/every_kind.lzq")), doc));
  const QByteArray docBytes = FileBytes(doc);
  QFile::remove(StoreFile());

  // First run: the preview is drawn and stored; the fields are edited.
  RunEdition(Edition::Label, {doc}, [&] {
    TChild* c = StartDocument();
    ASSERT_NE(c, nullptr);
    WithModal([] { Key(Qt::Key_O, Qt::ControlModifier); },
              [&](QWidget* w) {
                TVXOpenPictureDialog* dlg = OpenDialog(w);
                ASSERT_NE(dlg, nullptr);
                SelectFile(dlg, doc);
                ExpectPane(dlg, Seen::Drawing, "open dialog, first preview");
                SaveScreen(QStringLiteral("first_preview"));
                Key(Qt::Key_Escape);
              });

    // The Fields menu is not shown; its key works all the same.
    const QStringList before = c->ActiveDesign()->FeldListe.Names;
    ASSERT_GE(before.size(), 2);
    EXPECT_FALSE(c->Session().Modified);
    WithModal([] { Key(Qt::Key_B, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("field dialog"));
                EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Felder bearbeiten"));
                auto* list = Find<QListWidget>(dlg, QStringLiteral("lbFelder"));
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(Items(list), before);
                WithModal([&] { ClickButton(dlg, QStringLiteral("BtnNeu")); },
                          [](QWidget* ask) {
                            ExpectOnScreen(ask, QStringLiteral("name of the new field"));
                            Type(QStringLiteral("Regisseur"));
                            Key(Qt::Key_Return);
                          });
                EXPECT_EQ(Items(list), before + QStringList{QStringLiteral("Regisseur")});
                // The first field moves down one place.
                Click(list->viewport(), list->visualItemRect(list->item(0)).center());
                ASSERT_EQ(list->currentRow(), 0);
                ClickButton(dlg, QStringLiteral("BtnDown"));
                SaveScreen(QStringLiteral("field_dialog"));
                ClickButton(dlg, QStringLiteral("BtnSchliessen"));
              });
    Settle();
    QStringList expected = before;
    expected.swapItemsAt(0, 1);
    expected << QStringLiteral("Regisseur");
    EXPECT_EQ(c->ActiveDesign()->FeldListe.Names, expected);
    EXPECT_TRUE(c->Session().Modified);
  });

  // The store holds the preview under the document's path and file date.
  ASSERT_TRUE(QFileInfo::exists(StoreFile())) << "no thumbnail store in the per-user data folder";
  {
    TKVCompoundFile store(StoreFile());
    double stored = 0;
    QByteArray jpeg;
    ASSERT_TRUE(store.ReadFile(doc, stored, jpeg)) << "the preview was not stored";
    EXPECT_EQ(stored, TThumbManager::FileDate(QFileInfo(doc).lastModified()));
    QBuffer b(&jpeg);
    EXPECT_FALSE(QImageReader(&b, "jpeg").read().isNull());
    store.Close();
    // A marker in its place, for the same version of the file: only a
    // preview taken from the store shows it.
    QImage marker(120, 60, QImage::Format_RGB32);
    marker.fill(Qt::blue);
    TThumbManager(StoreFile()).StoreThumbnail(doc, marker, TThumbFileVersion::Of(doc));
  }

  // A copy whose name differs only in case, with the same date (as an
  // unpacked or `cp -p` copy has): a file of its own to the store.
  const QString lookAlike = LookAlike();
  QFile::remove(lookAlike);
  ASSERT_TRUE(QFile::copy(doc, lookAlike));
  SetFileDate(lookAlike, QFileInfo(doc).lastModified());

  // The second run is a program of its own (this test program again, on
  // the same display and with the same home).
  QProcess second;
  second.setProcessChannelMode(QProcess::MergedChannels);
  second.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=Journey9PreviewStore.DISABLED_SecondRun")});
  ASSERT_TRUE(second.waitForStarted());
  ASSERT_TRUE(second.waitForFinished(240000));
  const QString log = QString::fromLocal8Bit(second.readAll());
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << log.toStdString();
  // Previews never touch the document.
  EXPECT_EQ(FileBytes(doc), docBytes);
}

// Run by the test above as the program's second run: the preview comes from
// the store, for the exact name only; a new date draws it again, a damaged
// store is a miss.
TEST(Journey9PreviewStore, DISABLED_SecondRun)
{
  const QString doc = Document();
  const QDateTime date = QFileInfo(doc).lastModified();
  RunEdition(Edition::Label, {doc}, [&] {
    ASSERT_NE(StartDocument(), nullptr);
    WithModal([] { Key(Qt::Key_O, Qt::ControlModifier); },
              [&](QWidget* w) {
                TVXOpenPictureDialog* dlg = OpenDialog(w);
                ASSERT_NE(dlg, nullptr);
                SelectFile(dlg, doc);
                ExpectPane(dlg, Seen::Marker, "open dialog, preview from the store");
                SaveScreen(QStringLiteral("preview_from_store"));

                // The look-alike name is drawn, not shown the other's picture,
                // and the other keeps its own.
                SelectFile(dlg, LookAlike());
                ExpectPane(dlg, Seen::Drawing, "open dialog, preview of the look-alike name");
                SaveScreen(QStringLiteral("preview_look_alike"));
                SelectFile(dlg, doc);
                ExpectPane(dlg, Seen::Marker, "open dialog, the first name again");

                SetFileDate(doc, date.addSecs(60));
                PreviewAgain(dlg);
                ExpectPane(dlg, Seen::Drawing, "open dialog, preview of the file with a new date");
                {
                  TKVCompoundFile store(StoreFile());
                  double stored = 0;
                  QByteArray jpeg;
                  EXPECT_TRUE(store.ReadFile(doc, stored, jpeg));
                  EXPECT_EQ(stored, TThumbManager::FileDate(date.addSecs(60)));
                }

                {
                  QFile damaged(StoreFile());
                  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
                  damaged.write(QByteArray(3 * TKVCompoundFile::BlockSize, 'x'));
                }
                PreviewAgain(dlg);
                ExpectPane(dlg, Seen::Drawing, "open dialog, preview with a damaged store");
                SaveScreen(QStringLiteral("preview_damaged_store"));
                Key(Qt::Key_Escape);
              });
  });
}

} // namespace journeys_journey9_preview_store_cases
