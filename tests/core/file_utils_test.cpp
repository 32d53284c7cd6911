#include "common/FakeServices.h"
#include "common/FullDisk.h"
#include "common/RawNames.h"
#include "core/DefaultTexts.h"
#include "core/DocumentType.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "platform/FileTypeNames.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

#include <map>
#include <memory>

namespace core_file_utils_test_cases {

namespace {

TEST(FileUtils, JoinPath)
{
  const struct
  {
    const char *Folder, *Name, *Expected;
  } cases[] = {
    {"", "a.txt", "a.txt"},
    {"/tmp/", "a.txt", "/tmp/a.txt"},
    {"/tmp", "a.txt", "/tmp/a.txt"},
    {"rel/dir", "sub/b", "rel/dir/sub/b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JoinPath(QString::fromUtf8(c.Folder), QString::fromUtf8(c.Name)),
              QString::fromUtf8(c.Expected));
}

TEST(FileUtils, DocumentFileFilter)
{
  const QString saved = DocumentExtension;
  DocumentExtension = QStringLiteral("qvb");
  const QString filter = GetDocumentFileFilter();
  DocumentExtension = saved;
  // The built-in German text; other languages only change the words.
  EXPECT_EQ(filter, QStringLiteral("qvb-Datei (*.qvb)|*.qvb|alle Dateien (*.*)|*.*"));
  EXPECT_EQ(ToQtFileFilter(filter), QStringLiteral("qvb-Datei (*.qvb);;alle Dateien (*.*)"));
  EXPECT_EQ(ToQtFileFilter(QStringLiteral("Bilder|*.bmp;*.png|Alle|*.*")),
            QStringLiteral("Bilder (*.bmp *.png);;Alle (*.*)"));
  EXPECT_EQ(ToQtFileFilter(QString()), QString());
}

TEST(FileUtils, ProgramFolderAndHelpFile)
{
  EXPECT_TRUE(GetExeFolder().endsWith(QLatin1Char('/')));
  EXPECT_EQ(QDir(GetExeFolder()).canonicalPath(),
            QDir(QCoreApplication::applicationDirPath()).canonicalPath());
  EXPECT_EQ(HelpFileName(), GetExeFolder() + QStringLiteral("veltolab.hlp"));
}

TEST(FileUtils, ScreenPixelsPerMMFollowsTheScreen)
{
  FakeServices fakes;
  fakes.Screen->DpiX = 254;
  EXPECT_DOUBLE_EQ(ScreenPixelsPerMM(), 10.0);
}

TEST(FileUtils, TempFolderIsPrivate)
{
  const QString folder = TempFolder();
  EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
  EXPECT_EQ(TempFolder(), folder); // one per process
  const QFileInfo info(folder);
  ASSERT_TRUE(info.isDir());
  EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                  QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
  EXPECT_NE(QDir(folder).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
}

TEST(FileUtils, MakeTempFileNameTakesTheFirstFreeNumber)
{
  const QString folder = TempFolder();
  EXPECT_EQ(MakeTempFileName(QStringLiteral(".emf")), folder + QStringLiteral("~KV0001.emf"));
  EXPECT_EQ(MakeTempFileName(QStringLiteral("emf")), folder + QStringLiteral("~KV0001.emf"));
  EXPECT_EQ(MakeTempFileName(QString()), folder + QStringLiteral("~KV0001."));

  QStringList made;
  for (const char* n : {"~KV0001.bmp", "~KV0002.bmp"}) {
    QFile f(folder + QString::fromLatin1(n));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    made << f.fileName();
  }
  EXPECT_EQ(MakeTempFileName(QStringLiteral("BMP")), folder + QStringLiteral("~KV0003.bmp"));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("~KV0003.bmp"))); // not created
  for (const auto& m : made)
    QFile::remove(m);
}

TEST(FileUtils, OrdinaryFoldersAreNoCD)
{
  EXPECT_FALSE(IsOnCDROMDrive(TempFolder() + QStringLiteral("x.txt")));
  EXPECT_FALSE(IsOnCDROMDrive(QStringLiteral("/no/such/folder/x.txt")));
}

// Why a file cannot be written is asked of the nearest folder that is
// there: a folder the save (or the settings) would make on a write-protected
// drive names the drive, not a missing folder; a name beyond the folder's
// limit is named as too long.
TEST(FileUtils, CannotWriteReasonAsksTheNearestFolderThatIsThere)
{
  Localizer().SetLanguage(0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString longName = QString(252, QLatin1Char('a')) + QStringLiteral(".lzq");
  EXPECT_EQ(CannotWriteReason(dir.filePath(QStringLiteral("fehlt/Kunde.lzq"))),
            QStringLiteral("Den Ordner %1/fehlt gibt es nicht.").arg(dir.path()));
  EXPECT_EQ(
    CannotWriteReason(dir.filePath(longName)),
    QStringLiteral("Der Dateiname %1 ist zu lang: Im Ordner %2 darf ein Name höchstens 255 Bytes lang sein.")
      .arg(longName, dir.path()));

  FullDisk disk;
  if (!disk.IsReal() || !disk.MakeReadOnly())
    GTEST_SKIP() << "no write-protected medium can be made here: " << disk.Why().toStdString();
  const QString readOnly =
    QStringLiteral("Der Datenträger mit dem Ordner %1 ist schreibgeschützt.").arg(disk.Path());
  for (const QString& target : {disk.Path() + QStringLiteral("/Kunde.lzq"),
                                disk.Path() + QStringLiteral("/.config/QUIRA/settings.json")}) {
    SCOPED_TRACE(target.toStdString());
    EXPECT_EQ(CannotWriteReason(target), readOnly);
  }
}

// A chain of more links one after the other than the system follows is
// refused with that reason; one link fewer is written through.
TEST(FileUtils, CannotWriteReasonNamesAChainTooLongToFollow)
{
  Localizer().SetLanguage(0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // kette0 -> kette1 -> ... -> kette40 -> Kunde.lzq: 41 links.
  for (int i = 0; i <= 40; ++i)
    ASSERT_TRUE(QFile::link(i < 40 ? QStringLiteral("kette%1").arg(i + 1) : QStringLiteral("Kunde.lzq"),
                            dir.filePath(QStringLiteral("kette%1").arg(i))));
  const QString chain = dir.filePath(QStringLiteral("kette0"));
  EXPECT_EQ(CannotWriteReason(chain),
            QStringLiteral("%1 führt über mehr als 40 Verknüpfungen nacheinander; so vielen folgt das System "
                           "nicht.")
              .arg(chain));
  EXPECT_EQ(CannotWriteReason(dir.filePath(QStringLiteral("kette1"))),
            QStringLiteral("Beim Schreiben in den Ordner %1 ist ein Fehler aufgetreten.").arg(dir.path()));
}

// A name whose bytes are no UTF-8 is there: it is named as unreadable, not
// as missing, when it is opened.
TEST(FileUtils, ANameThatCannotBeReadIsNotMissing)
{
  Localizer().SetLanguage(0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  raw_names::EmptiedAtEnd clean(dir.path());
  const QByteArray raw = QFile::encodeName(dir.path()) + "/Gr\366\337e.lzq";
  ASSERT_TRUE(raw_names::MakeRawFile(raw, "DUVO_0101"));
  const QString name = QFile::decodeName(raw);
  const QString shown = QFile::decodeName("Gr\366\337e.lzq");
  const QString told =
    QStringLiteral("Der Name %1 im Ordner %2 kann im Zeichensatz des Systems (UTF-8) nicht "
                   "gelesen werden, darum kann die Datei nicht geöffnet werden. Benennen Sie "
                   "sie um, um sie zu öffnen.")
      .arg(shown, dir.path());
  EXPECT_EQ(UnreadableNameMessage(name), told);
  EXPECT_EQ(UnreadableNameMessage(dir.filePath(QStringLiteral("fehlt.lzq"))), QString());
  try {
    ReadFileForReading(name, 1000, QString());
    ADD_FAILURE() << "read";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {name}) +
                             QStringLiteral("\r\n\r\n") + told);
  }
  EXPECT_EQ(UnreadableNamesNote(dir.path(), {shown}, 1),
            QStringLiteral("Nicht aufgeführt, weil ihr Name im Zeichensatz des Systems (UTF-8) nicht gelesen "
                           "werden kann: %1 (im Ordner %2). Benennen Sie sie um, um sie zu öffnen.")
              .arg(shown, dir.path()));
  EXPECT_TRUE(UnreadableNamesNote(dir.path(), {}, 0).isEmpty());
  EXPECT_TRUE(
    UnreadableNamesNote(dir.path(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 5)
      .contains(QStringLiteral("a, b, c, \u2026 (5) (im Ordner")));
}

// A file beyond what a reader takes is refused with the reader's words and
// the file's size and the bound below them, the size rounded up; one of
// the bound's size is read.
TEST(FileUtils, AFileTooLargeToReadNamesItsSize)
{
  Localizer().SetLanguage(0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("gross.lzq"));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.resize((qint64(2) << 20) + 1));
  f.close();
  // A byte past the bound reads as the bound in the file manager's short
  // form: both with their bytes (on a German system).
  const QLocale Before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  try {
    ReadFileForReading(name, qint64(2) << 20, QStringLiteral("Zu groß."));
    ADD_FAILURE() << "read";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(),
              QStringLiteral("Zu groß.\r\n\r\nMit 2,1\u00a0MB (2.097.153 Bytes) ist die Datei größer, als das "
                             "Programm lesen kann (2,1\u00a0MB (2.097.152 Bytes))."));
  }
  QLocale::setDefault(Before);
  EXPECT_EQ(ReadFileForReading(name, (qint64(2) << 20) + 1, QString()).size(), (qint64(2) << 20) + 1);
}

// Registration runs against a throw-away home; the real one is never touched.
class DocumentTypeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FHome.isValid());
    FOldHome = qgetenv("HOME");
    FOldData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", FHome.path().toUtf8());
    qputenv("XDG_DATA_HOME", (FHome.path() + QStringLiteral("/data")).toUtf8());
    FOldName = platform::ApplicationTitle();
    platform::SetApplicationTitle(QStringLiteral("QUIRA Label SE"));
    SetDocumentTypeNotifier([this](const QString& Folder) { Notified << Folder; });
  }
  void TearDown() override
  {
    SetDocumentTypeNotifier({});
    platform::SetFileTypeNamer({});
    platform::SetApplicationTitle(FOldName);
    qputenv("HOME", FOldHome);
    if (FOldData.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", FOldData);
  }
  QString Data(const QString& Rel) const { return FHome.path() + QStringLiteral("/data/") + Rel; }
  static QString Read(const QString& Path)
  {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  QTemporaryDir FHome;
  QStringList Notified;

private:
  QByteArray FOldHome, FOldData;
  QString FOldName;
};

TEST_F(DocumentTypeTest, WritesMimeTypeAndDesktopEntryOnce)
{
  EXPECT_TRUE(RegisterDocumentType(QStringLiteral("lzq")));
  ASSERT_EQ(Notified.size(), 1);
  EXPECT_EQ(Notified[0], FHome.path() + QStringLiteral("/data/"));

  const QString xml = Read(Data(QStringLiteral("mime/packages/quira-lzq.xml")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<mime-type type=\"application/x-quira-lzq\">")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<glob pattern=\"*.lzq\"/>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<comment>QUIRA Label SE file</comment>")));

  const QString entry = Read(Data(QStringLiteral("applications/quira-lzq.desktop")));
  EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
  EXPECT_TRUE(entry.contains(QStringLiteral("\nName=QUIRA Label SE\n")));
  EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-quira-lzq;\n")));
  EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath() +
                             QStringLiteral("\" %f\n")));

  // Nothing to do the second time: no notification.
  EXPECT_FALSE(RegisterDocumentType(QStringLiteral("lzq")));
  EXPECT_EQ(Notified.size(), 1);

  // A changed title is a change again.
  platform::SetApplicationTitle(QStringLiteral("QUIRA <Test> & Co"));
  EXPECT_TRUE(RegisterDocumentType(QStringLiteral("LZQ")));
  EXPECT_EQ(Notified.size(), 2);
  EXPECT_TRUE(
    Read(Data(QStringLiteral("mime/packages/quira-lzq.xml")))
      .contains(QStringLiteral("<comment xml:lang=\"de\">QUIRA &lt;Test&gt; &amp; Co Datei</comment>")));
}

// The desktop names the document type in the user's language: one comment
// per language of the program, read back as the MIME database reads it.
TEST_F(DocumentTypeTest, NamesTheTypeInEveryLanguage)
{
  ASSERT_TRUE(RegisterDocumentType(QStringLiteral("lzq")));
  QFile f(Data(QStringLiteral("mime/packages/quira-lzq.xml")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  std::map<QString, QString> comments; // by xml:lang, "" for the untagged one
  int untagged = 0;
  QXmlStreamReader r(&f);
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.name() == QLatin1String("comment")) {
      const QString lang = r.attributes().value(QLatin1String("xml:lang")).toString();
      untagged += lang.isEmpty();
      comments[lang] = r.readElementText();
    }
  }
  ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
  EXPECT_EQ(untagged, 1);
  const std::map<QString, QString> expected = {
    {"", "QUIRA Label SE file"},         {"de", "QUIRA Label SE Datei"},
    {"en", "QUIRA Label SE file"},       {"fr", "Fichier QUIRA Label SE"},
    {"es", "Archivo de QUIRA Label SE"}, {"pt", "Ficheiro QUIRA Label SE"},
    {"pl", "Plik QUIRA Label SE"},       {"hu", "QUIRA Label SE fájl"},
    {"nl", "QUIRA Label SE-bestand"},    {"fi", "QUIRA Label SE -tiedosto"},
    {"hr", "Datoteka QUIRA Label SE"},   {"sr", "Datoteka QUIRA Label SE"},
    {"ro", "Fișier QUIRA Label SE"},     {"el", "Αρχείο QUIRA Label SE"},
    {"ru", "Файл QUIRA Label SE"},
  };
  EXPECT_EQ(comments, expected);
}

// The program's own file dialogs follow the language chosen in the program.
TEST_F(DocumentTypeTest, FileDialogsNameTheTypeInTheProgramsLanguage)
{
  auto shipped = std::make_unique<TLocalizer>(false);
  RegisterGlobalDefaultTexts(*shipped);
  ResetLocalizer(std::move(shipped));
  EXPECT_TRUE(platform::FileTypeName(QStringLiteral("lzq")).isEmpty()) << "before the registration";
  RegisterDocumentType(QStringLiteral("lzq"));
  EXPECT_EQ(platform::FileTypeName(QStringLiteral("LZQ")), QStringLiteral("QUIRA Label SE Datei"));
  EXPECT_TRUE(platform::FileTypeName(QStringLiteral("png")).isEmpty());
  Localizer().SetLanguage(14);
  EXPECT_EQ(platform::FileTypeName(QStringLiteral("lzq")), QStringLiteral("Αρχείο QUIRA Label SE"));
  Localizer().SetLanguage(13);
  EXPECT_EQ(platform::FileTypeName(QStringLiteral("lzq")), QStringLiteral("Fișier QUIRA Label SE"));
  // A file dialog's model asks on a thread of its own: it gets the name the
  // GUI thread last got, and the language texts are not read there.
  int asked = 0;
  platform::SetFileTypeNamer([&asked](const QString&) {
    ++asked;
    return QStringLiteral("Fișier QUIRA Label SE");
  });
  EXPECT_EQ(platform::FileTypeName(QStringLiteral("lzq")), QStringLiteral("Fișier QUIRA Label SE"));
  QString onThread, unknownOnThread;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    onThread = platform::FileTypeName(QStringLiteral("LZQ"));
    unknownOnThread = platform::FileTypeName(QStringLiteral("qvb"));
  }));
  worker->start();
  ASSERT_TRUE(worker->wait(10000));
  EXPECT_EQ(onThread, QStringLiteral("Fișier QUIRA Label SE"));
  EXPECT_TRUE(unknownOnThread.isEmpty());
  EXPECT_EQ(asked, 1);
  ResetLocalizer();
}

TEST_F(DocumentTypeTest, UnsafeExtensionsAreRefused)
{
  for (const char* ext : {"", "../x", "a b", "lzq;rm", "x/y", "abcdefghijklmnopq"})
    EXPECT_FALSE(RegisterDocumentType(QString::fromUtf8(ext))) << ext;
  EXPECT_FALSE(QFileInfo::exists(Data(QString())));
  EXPECT_TRUE(Notified.isEmpty());
}

TEST_F(DocumentTypeTest, FailuresAreIgnored)
{
  // The data folder is a file: nothing can be written below it.
  QFile blocker(FHome.path() + QStringLiteral("/data"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_NO_THROW(EXPECT_FALSE(RegisterDocumentType(QStringLiteral("qvb"))));
  EXPECT_TRUE(Notified.isEmpty());
}

TEST(DocumentType, ExecLineQuoting)
{
  const struct
  {
    const char *Program, *Line;
  } cases[] = {
    {"/opt/quira/QUIRALabelSE", R"("/opt/quira/QUIRALabelSE" %f)"},
    {"/home/a b/prog", R"("/home/a b/prog" %f)"},
    {"/x/$HOME/`id`/p", R"("/x/\\$HOME/\\`id\\`/p" %f)"},
    {R"(/x/"q"/p)", R"("/x/\\"q\\"/p" %f)"},
    {R"(/x/back\slash)", R"("/x/back\\\\slash" %f)"},
    {"/x/100%/p", R"("/x/100%%/p" %f)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DesktopExecLine(QString::fromUtf8(c.Program)), QString::fromUtf8(c.Line)) << c.Program;
}

} // namespace
} // namespace core_file_utils_test_cases
