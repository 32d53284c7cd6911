// Names that are no UTF-8 (Latin-1 bytes from an old disk) are found in a
// folder by their bytes, and a path read with replacement characters is
// told apart from a missing one.
#include "common/RawNames.h"
#include "platform/UnreadableNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace platform_unreadable_names_test_cases {

using namespace platform;

namespace {

// An ASSERT inside this void helper returns only from the helper, so the calling test goes on.
void MakeRaw(const QByteArray& Path, bool Folder)
{
  ASSERT_TRUE(Folder ? raw_names::MakeRawFolder(Path) : raw_names::MakeRawFile(Path, "DUVO"))
    << Path.constData();
}

} // namespace

TEST(UnreadableNames, FoundByTheirBytes)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  raw_names::EmptiedAtEnd clean(dir.path());
  const QByteArray root = QFile::encodeName(dir.path());
  // These names hold bytes that are not valid UTF-8.
  MakeRaw(root + "/Gr\366\337e.lzq", false);
  MakeRaw(root + "/\304rger", true);
  MakeRaw(root + "/\304rger/Kunde.lzq", false);
  // UTF-8 names read well, also with umlauts.
  MakeRaw(root + "/Gr\303\266\303\237e.lzq", false);
  MakeRaw(root + "/plain.lzq", false);

  int count = -1;
  // The limit caps the list, and count receives the total. Readable names, including Kunde.lzq
  // inside the unreadable folder, are not counted.
  QList<UnreadableName> names = UnreadableNames(dir.path(), 100, &count);
  EXPECT_EQ(count, 2);
  // The order of the listing is not fixed, so the names are sorted by Shown before they are
  // compared.
  std::sort(names.begin(), names.end(), [](const auto& A, const auto& B) { return A.Shown < B.Shown; });
  ASSERT_EQ(names.size(), 2);
  // decodeName puts replacement characters where the bad bytes were, which is exactly what Shown
  // holds.
  const QString file = QFile::decodeName("Gr\366\337e.lzq");
  const QString folder = QFile::decodeName("\304rger");
  EXPECT_TRUE(file.contains(QChar(QChar::ReplacementCharacter)));
  EXPECT_EQ(names[0].Shown, file);
  EXPECT_FALSE(names[0].Folder);
  EXPECT_EQ(names[1].Shown, folder);
  EXPECT_TRUE(names[1].Folder);
  // A limit of 1 shortens the list, but count still reports both names.
  EXPECT_EQ(UnreadableNames(dir.path(), 1, &count).size(), 1);
  EXPECT_EQ(count, 2);

  // FolderOfUnreadableName gives the cleaned folder holding the first unreadable part of the path.
  // It gives an empty result when the path exists, or when a part is simply missing, even if that
  // part contains a replacement character.
  const struct
  {
    const char* What;
    QString Path;
    QString Folder;
  } cases[] = {
    {"the file's own name", dir.filePath(file), dir.path()},
    {"a folder on the way", dir.path() + QLatin1Char('/') + folder + QStringLiteral("/Kunde.lzq"),
     dir.path()},
    {"a name that is there", dir.filePath(QStringLiteral("Gr\u00f6\u00dfe.lzq")), QString()},
    {"a missing name", dir.filePath(QStringLiteral("fehlt.lzq")), QString()},
    {"a missing name with a replacement character", dir.filePath(QStringLiteral("x\ufffd.lzq")), QString()},
    {"below a missing folder", dir.filePath(QStringLiteral("fehlt/x\ufffd.lzq")), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(FolderOfUnreadableName(c.Path), QDir::cleanPath(c.Folder));
  }
  // A folder that does not exist yields an empty list rather than an error.
  EXPECT_TRUE(UnreadableNames(dir.filePath(QStringLiteral("fehlt"))).isEmpty());
}

} // namespace platform_unreadable_names_test_cases
