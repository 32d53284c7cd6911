// Journey 19, label edition: the settings and the user's data folder lie on
// a disk with no room left. The program starts, New and a picture inserted
// with the picture tool work, and the user is told once, after New, that
// the settings could not be saved because the disk is full; the thumbnails
// of the picture chooser leave no empty store behind. The document is saved
// in the home folder; opened again from a write-protected disk, Ctrl+S says
// why Save as comes and Save as starts where a file can go. The program
// ends without a word more. (Where the test may not mount a file system,
// the settings lie below a file instead of a folder, and the read-only disk
// is left out.)
#include "Journey.h"

#include "tests/common/FullDisk.h"

#include "core/RegIniFile.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTreeWidget>

namespace journeys_journey19_full_home_cases {

using namespace journey;

namespace {

// Environment variables back as they were.
struct EnvScope
{
  explicit EnvScope(const char* Name) : Name(Name), Old(qgetenv(Name)) {}
  ~EnvScope() { qputenv(Name, Old); }
  const char* Name;
  QByteArray Old;
};

QStringList FilesBelow(const QString& Folder)
{
  QStringList out;
  for (const QString& f : QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
    out << f;
  return out;
}

} // namespace

TEST(Journey19FullHome, AFullSettingsDiskStopsNoWorkAndIsToldOnce)
{
  const QString home = HomeFolder();
  const QString pictures = home + QStringLiteral("/Bilder");
  ASSERT_TRUE(QDir().mkpath(pictures));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("pictures/png_palette_8bit.png")),
                          pictures + QStringLiteral("/logo.png")));
  const QString saved = home + QStringLiteral("/Voll.lzq");

  EnvScope config("XDG_CONFIG_HOME"), data("XDG_DATA_HOME");
  FullDisk disk;
  ASSERT_FALSE(disk.Path().isEmpty());
  QString settingsFolder, reason, dataFolder;
  if (disk.IsReal()) {
    // A home that ran full: its folders are there, with no room in them.
    dataFolder = disk.Path() + QStringLiteral("/data/QUIRA/QUIRALabel");
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    ASSERT_TRUE(QDir().mkpath(disk.Path() + QStringLiteral("/config")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.Path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(disk.Path() + QStringLiteral("/data")));
    settingsFolder = disk.Path() + QStringLiteral("/config/QUIRA");
    reason =
      QStringLiteral("Auf dem Datenträger mit dem Ordner %1 ist kein Platz mehr frei.").arg(settingsFolder);
    disk.Fill();
  } else {
    QFile blocker(home + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/blocker/config")));
    settingsFolder = home + QStringLiteral("/blocker/config/QUIRA");
    reason = QStringLiteral("%1/blocker ist kein Ordner.").arg(home);
  }
  const QString told =
    QStringLiteral("Die Einstellungen konnten nicht in %1/settings.json gespeichert werden. Sie "
                   "können weiterarbeiten; was Sie an Einstellungen ändern, gilt aber "
                   "vielleicht nur bis zum Ende des Programms.\r\n\r\n%2")
      .arg(settingsFolder, reason);

  QStringList messages;
  const std::vector<WindowHandler> start{[](QWidget* dlg) {
                                           ExpectOnScreen(dlg, QStringLiteral("New dialog"));
                                           ChooseArticleInNew(dlg, QStringLiteral("58409"));
                                         },
                                         // Once New is done, and only once.
                                         [&](QWidget* w) {
                                           auto* box = qobject_cast<QMessageBox*>(w);
                                           ASSERT_NE(box, nullptr);
                                           ExpectOnScreen(box, QStringLiteral("settings message"));
                                           messages << box->text().remove(QChar(0x200B));
                                           Key(Qt::Key_Return);
                                         }};
  FullDisk cd;
  RunEdition(Edition::Label, {}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(messages, QStringList{told});
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);

    WithModal([&] { DrawWith(m, c, "cmdLumare", QRectF(QPointF(5, 5), QPointF(25, 20))); },
              [](QWidget* dlg) { ChooseFirstPicture(dlg); });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1) << "the picture was not inserted";
    EXPECT_NE(dynamic_cast<TBild32*>(c->ActiveDesign()->GetFigure(0)), nullptr);
    if (disk.IsReal()) {
      EXPECT_EQ(FilesBelow(dataFolder), QStringList()) << "no empty thumbnail store";
    }

    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("save dialog"));
                EnterFileName(dlg, saved);
              });
    Settle();
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(c->Session().FileName, saved);

    // The same document from a write-protected disk.
    const QString onCd = cd.Path() + QStringLiteral("/Voll.lzq");
    if (!cd.IsReal())
      return;
    ASSERT_TRUE(QFile::copy(saved, onCd));
    ASSERT_TRUE(cd.MakeReadOnly());
    const QByteArray cdBytes = FileBytes(onCd);
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    Settle();
    WithModal([] { Key(Qt::Key_O, Qt::ControlModifier); }, [&](QWidget* dlg) { EnterFileName(dlg, onCd); });
    Settle();
    c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Session().FileName, onCd);
    QString why, startedIn;
    InTurn([] { Key(Qt::Key_S, Qt::ControlModifier); },
           {[&](QWidget* w) {
              auto* box = qobject_cast<QMessageBox*>(w);
              ASSERT_NE(box, nullptr);
              ExpectOnScreen(box, QStringLiteral("read-only message"));
              why = box->text().remove(QChar(0x200B));
              Key(Qt::Key_Return);
            },
            [&](QWidget* dlg) {
              ExpectOnScreen(dlg, QStringLiteral("save dialog for a read-only document"));
              if (auto* fd = qobject_cast<QFileDialog*>(dlg))
                startedIn = fd->directory().absolutePath();
              Key(Qt::Key_Escape);
            }});
    EXPECT_EQ(why,
              QStringLiteral("Die Datei %1 liegt auf einem schreibgeschützten Datenträger. Bitte speichern "
                             "Sie sie unter einem anderen Namen ab.")
                .arg(onCd));
    EXPECT_EQ(QDir(startedIn).absolutePath() + QLatin1Char('/'), GetPersonalFolder());
    EXPECT_EQ(FileBytes(onCd), cdBytes);
  });
  disk.Free();
  if (disk.IsReal()) {
    EXPECT_EQ(FilesBelow(settingsFolder), QStringList()) << "no settings file, lock or temporary file left";
  }
  EXPECT_EQ(messages.size(), 1);
}

} // namespace journeys_journey19_full_home_cases
