// The block container: byte layouts written by hand from the file format,
// refusal of bad and damaged files, and a writer killed at every moment of
// its commit.
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/KVCompoundFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace core_kv_compound_file_test_cases {

namespace {
// Blocks are 2048 bytes and block N starts at byte N * BS. Block 0 is the header, block 1 the
// first table block and block 2 the root directory, as the layout test below spells out.
constexpr int BS = 2048;

// A file that cannot be opened yields an empty array, so a missing journal reads as empty.
QByteArray ReadAllBytes(const QString& Name)
{
  QFile f(Name);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

void WriteAllBytes(const QString& Name, const QByteArray& Data)
{
  QFile f(Name);
  // Inside a void helper a failed ASSERT only returns from the helper, so nothing is written and
  // the test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(Data);
}

quint16 Entry(const QByteArray& File, int Block) // table entry, first table block only
{
  // Each block has a two-byte little-endian entry, starting right after the header block. Block
  // 3's entry is at 2048 + 6 = 2054. The tests read 0xFFFE as chain end and 0xFFFF as free.
  return qFromLittleEndian<quint16>(File.constData() + BS + 2 * Block);
}

// The offset is computed in qsizetype, and mid gives fewer bytes, or none, past the end of the
// file.
QByteArray Block(const QByteArray& File, int N) { return File.mid(qsizetype(N) * BS, BS); }

QByteArray Bytes(int Size, int Seed)
{
  QByteArray b(Size, Qt::Uninitialized);
  for (int i = 0; i < Size; ++i)
    b[i] = char((i * 7 + Seed * 13) & 0xFF);
  return b;
}

// One directory entry parsed by hand from a stream.
struct RawEntry
{
  QByteArray Name;
  int Kind, First, Size;
  double Time;
};

std::vector<RawEntry> ParseDir(const QByteArray& S)
{
  std::vector<RawEntry> out;
  // The stream starts with a 32-bit entry count. Each entry has a one-byte name length, the name,
  // a kind byte, a two-byte first block, a four-byte size and an eight-byte time. No bound is
  // checked, so it is only used on streams the writer made.
  const int count = qFromLittleEndian<qint32>(S.constData());
  int p = 4;
  for (int i = 0; i < count; ++i) {
    RawEntry e;
    const int n = quint8(S[p]);
    e.Name = S.mid(p + 1, n);
    p += 1 + n;
    e.Kind = quint8(S[p]);
    e.First = qFromLittleEndian<quint16>(S.constData() + p + 1);
    e.Size = qFromLittleEndian<qint32>(S.constData() + p + 3);
    e.Time = qFromLittleEndian<double>(S.constData() + p + 7);
    // Steps over the kind, first block, size and time (15 bytes) and four more bytes this parser
    // does not read. An entry named "a" thus takes 1 + 1 + 19 bytes.
    p += 19;
    out.push_back(e);
  }
  return out;
}

std::vector<RawEntry> RootOf(const QByteArray& File)
{
  // The root stream's length sits at header offset 24, and the stream lives in block 2. A length
  // of 0, as in a new file, means an empty root.
  const int len = qFromLittleEndian<qint32>(File.constData() + 24);
  return len ? ParseDir(Block(File, 2).left(len)) : std::vector<RawEntry>{};
}

// The independent reader (scripts/kvcf-check.py): its verdict and listing.
QJsonObject Check(const QString& Name)
{
  QProcess p;
  // Runs the checker script on the container file. Its JSON on stdout carries "ok", "error",
  // "tables" and "entries".
  p.start(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral(QUIRA_TEST_DATA "/../../scripts/kvcf-check.py"), Name});
  p.waitForFinished(60000);
  // If the script fails or prints nothing, fromJson gives an empty object, and "ok" then reads as
  // false.
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Every use of Check is guarded by this, so the tests still run on machines without python3.
bool HavePython() { return QFile::exists(QStringLiteral("/usr/bin/python3")); }

class KVCompoundFileTest : public ::testing::Test
{
protected:
  // Supplies the clock whose time a write gives to the folders it creates, as
  // ReadOfAMissingPathWritesNothing checks.
  FakeServices Services;
  QTemporaryDir Dir;
  // Declared after Dir, so the temporary directory exists when the path is built.
  QString Name = Dir.filePath(QStringLiteral("c.dat"));

  // Each call is a full open, write and close, so every write is committed on its own.
  void Write(const QString& Path, const QByteArray& Data, double Time = 1.5)
  {
    TKVCompoundFile f(Name);
    f.WriteFile(Path, Data, Time);
    f.Close();
  }
  bool Read(const QString& Path, QByteArray& Data, double* Time = nullptr)
  {
    TKVCompoundFile f(Name);
    // Time receives whatever t holds after ReadFile, which is -1 if the call leaves it unset.
    double t = -1;
    const bool ok = f.ReadFile(Path, t, Data);
    f.Close();
    if (Time)
      *Time = t;
    return ok;
  }
  QByteArray File() const { return ReadAllBytes(Name); }
};
} // namespace

TEST_F(KVCompoundFileTest, NewFileHasTheThreeBlockLayout)
{
  {
    TKVCompoundFile f(Name);
  }
  const QByteArray b = File();
  // An empty container is exactly three blocks: header, one table block and an empty root.
  ASSERT_EQ(b.size(), 6144);
  QByteArray head(BS, '\0');
  head.replace(0, 16, "KVCompoundFile10");
  // The block size is stored little-endian at offset 16, and the table block count at offset 20.
  // The root length at 24 stays zero.
  head[16] = 0x00, head[17] = 0x08; // 2048
  head[20] = 1;                     // one table block
  EXPECT_EQ(Block(b, 0), head);
  QByteArray table(BS, char(0xFF));
  // The entries of blocks 0 to 2 are 0xFFFE (bytes FE FF), and every later entry is 0xFFFF.
  for (int i = 0; i < 6; ++i)
    table[i] = char(i % 2 ? 0xFF : 0xFE);
  EXPECT_EQ(Block(b, 1), table);
  EXPECT_EQ(Block(b, 2), QByteArray(BS, '\0'));
  // A clean open and close leaves no journal behind.
  EXPECT_FALSE(QFile::exists(TKVCompoundFile::JournalName(Name)));
}

TEST_F(KVCompoundFileTest, RefusesBadFilesAndLeavesThemAlone)
{
  {
    TKVCompoundFile f(Name);
  }
  const QByteArray good = File();
  // Patches a 32-bit little-endian value into a copy of the good file.
  auto setInt = [&](int Offset, qint32 V) {
    QByteArray b = good;
    qToLittleEndian<qint32>(V, b.data() + Offset);
    return b;
  };
  QByteArray otherMagic = good;
  otherMagic[3] = 'X';
  const struct
  {
    QByteArray Bytes;
    const char* Message;
  } cases[] = {
    {good.left(4096), "Stream is not a compound file: wrong size"},
    {good + QByteArray(1, '\0'), "Stream is not a compound file: wrong size"},
    {otherMagic, "Stream is not a compound file: header invalid"},
    {setInt(16, 4096), "Stream is not a compound file: header invalid"},
    {setInt(20, 0), "Stream is not a compound file: header invalid"},
  };
  for (const auto& c : cases) {
    WriteAllBytes(Name, c.Bytes);
    try {
      TKVCompoundFile f(Name);
      ADD_FAILURE() << c.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
    }
    // A refused file keeps every byte it had.
    EXPECT_EQ(File(), c.Bytes) << c.Message;
  }
}

TEST_F(KVCompoundFileTest, ContentFillsBlocksAndPadsTheLastWithCC)
{
  // Exactly 2048 bytes fill block 3 alone, so its entry ends the chain and nothing is padded.
  Write(QStringLiteral("a"), Bytes(2048, 1));
  QByteArray b = File();
  ASSERT_EQ(b.size(), 4 * BS);
  const auto root = RootOf(b);
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root[0].Name, "a");
  EXPECT_EQ(root[0].Kind, 2);
  EXPECT_EQ(root[0].First, 3);
  EXPECT_EQ(root[0].Size, 2048);
  EXPECT_EQ(root[0].Time, 1.5);
  EXPECT_EQ(Entry(b, 3), 0xFFFE);
  EXPECT_EQ(Block(b, 3), Bytes(2048, 1));

  // One byte more needs two blocks, 3 and 4. The last block holds that byte and then 2047 bytes of
  // 0xCC.
  Write(QStringLiteral("a"), Bytes(2049, 2));
  b = File();
  ASSERT_EQ(b.size(), 5 * BS);
  EXPECT_EQ(Entry(b, 3), 4);
  EXPECT_EQ(Entry(b, 4), 0xFFFE);
  EXPECT_EQ(Block(b, 4), Bytes(2049, 2).right(1) + QByteArray(2047, char(0xCC)));
  // The root stream in block 2 is padded as well.
  const int rootLen = qFromLittleEndian<qint32>(b.constData() + 24);
  // Four bytes of count, one of name length, the name "a" and 19 bytes of entry make 25.
  EXPECT_EQ(rootLen, 4 + 1 + 1 + 19);
  EXPECT_EQ(Block(b, 2).mid(rootLen), QByteArray(BS - rootLen, char(0xCC)));
}

TEST_F(KVCompoundFileTest, EmptyWriteFreesTheChainAndKeepsTheEntry)
{
  Write(QStringLiteral("a"), Bytes(5000, 1));
  Write(QStringLiteral("a"), QByteArray());
  const QByteArray b = File();
  // 5000 bytes took three blocks (4096 < 5000 ≤ 6144), and all three are freed.
  for (int blk : {3, 4, 5})
    EXPECT_EQ(Entry(b, blk), 0xFFFF) << blk;
  const auto root = RootOf(b);
  ASSERT_EQ(root.size(), 1u);
  // The entry stays listed with no first block and size zero.
  EXPECT_EQ(root[0].First, 0);
  EXPECT_EQ(root[0].Size, 0);
  // Starting with "x" shows that a read of an empty entry clears the buffer.
  QByteArray data("x");
  EXPECT_TRUE(Read(QStringLiteral("a"), data));
  EXPECT_TRUE(data.isEmpty());
}

TEST_F(KVCompoundFileTest, ShrinkKeepsTheFirstBlockAndFreedBlocksAreReusedLowestFirst)
{
  Write(QStringLiteral("a"), Bytes(5000, 1)); // blocks 3, 4, 5
  Write(QStringLiteral("z"), Bytes(10, 2));   // block 6
  Write(QStringLiteral("a"), Bytes(100, 3));
  QByteArray b = File();
  // The 100-byte rewrite keeps block 3 as a one-block chain and frees blocks 4 and 5.
  EXPECT_EQ(Entry(b, 3), 0xFFFE);
  EXPECT_EQ(Entry(b, 4), 0xFFFF);
  EXPECT_EQ(Entry(b, 5), 0xFFFF);
  Write(QStringLiteral("m"), Bytes(3000, 4));
  b = File();
  // The 3000 bytes of "m" take the freed blocks 4 and then 5, so the file keeps its seven blocks
  // (0 to 6).
  EXPECT_EQ(b.size(), 7 * BS);
  const auto root = RootOf(b);
  ASSERT_EQ(root.size(), 3u);
  // The root lists its entries sorted as a, m, z, so "m" is the second.
  EXPECT_EQ(root[1].Name, "m");
  EXPECT_EQ(root[1].First, 4);
  EXPECT_EQ(Entry(b, 4), 5);
  EXPECT_EQ(Entry(b, 5), 0xFFFE);
  QByteArray data;
  ASSERT_TRUE(Read(QStringLiteral("a"), data));
  EXPECT_EQ(data, Bytes(100, 3));
}

TEST_F(KVCompoundFileTest, PathsIgnoreColonsAndDoubledBackslashesButKeepCase)
{
  Write(QStringLiteral("C:\\Pictures\\a.jpg"), Bytes(10, 1), 45000.25);
  QByteArray data;
  double time = 0;
  // Written with a colon and one backslash, read back without the colon and with a doubled
  // backslash: both name the same entry.
  ASSERT_TRUE(Read(QStringLiteral("C\\\\Pictures\\a.jpg"), data, &time));
  EXPECT_EQ(data, Bytes(10, 1));
  EXPECT_EQ(time, 45000.25);
  // Another letter case is another name, in a folder as in the file name.
  EXPECT_FALSE(Read(QStringLiteral("C:\\Pictures\\A.JPG"), data));
  EXPECT_FALSE(Read(QStringLiteral("c:\\pictures\\a.jpg"), data));
  // Linux paths: every slash is a separator; the first folder has an empty
  // name. Names that differ only in case are entries of their own.
  const QString paths[] = {QStringLiteral("/home/anna/Bild.png"), QStringLiteral("/home/Anna/Bild.png"),
                           QStringLiteral("/home/Anna/bild.png"), QStringLiteral("/home/Anna/BILD.PNG")};
  for (int i = 0; i < 4; ++i)
    Write(paths[i], Bytes(20 + i, 2 + i));
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Read(paths[i], data)) << i;
    EXPECT_EQ(data, Bytes(20 + i, 2 + i)) << i;
  }
  // There is no "bild.png" under "anna", so this lookup misses.
  EXPECT_FALSE(Read(QStringLiteral("\\home\\anna\\bild.png"), data));
  // Names outside Latin-1 keep their bytes and their case.
  Write(QStringLiteral("/x/Ärger Σ.jpg"), Bytes(30, 3));
  ASSERT_TRUE(Read(QStringLiteral("/x/Ärger Σ.jpg"), data));
  EXPECT_EQ(data, Bytes(30, 3));
  EXPECT_FALSE(Read(QStringLiteral("/x/äRGER σ.JPG"), data));
  // Folders first, then subfiles, each by folded name, names that fold
  // alike by their bytes.
  const QByteArray b = File();
  const auto root = RootOf(b);
  ASSERT_EQ(root.size(), 2u);
  // The leading slash gives a folder with the empty name, and it sorts before "C".
  EXPECT_EQ(root[0].Name, "");
  EXPECT_EQ(root[1].Name, "C");
  // Each directory is small enough to read from its first block alone.
  const auto top = ParseDir(Block(b, root[0].First).left(root[0].Size));
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].Name, "home");
  const auto home = ParseDir(Block(b, top[0].First).left(top[0].Size));
  ASSERT_EQ(home.size(), 2u);
  // "Anna" and "anna" fold alike, so their bytes decide: 'A' (0x41) comes before 'a' (0x61).
  EXPECT_EQ(home[0].Name, "Anna");
  EXPECT_EQ(home[1].Name, "anna");
  const auto anna = ParseDir(Block(b, home[0].First).left(home[0].Size));
  ASSERT_EQ(anna.size(), 3u);
  // The same byte order puts BILD.PNG, then Bild.png, then bild.png.
  EXPECT_EQ(anna[0].Name, "BILD.PNG");
  EXPECT_EQ(anna[1].Name, "Bild.png");
  EXPECT_EQ(anna[2].Name, "bild.png");
  if (HavePython()) {
    const QJsonObject r = Check(Name);
    EXPECT_TRUE(r.value(QStringLiteral("ok")).toBool())
      << r.value(QStringLiteral("error")).toString().toStdString();
  }
}

// A lookup adds no folder and changes no byte; folders made by a write get
// the current time.
TEST_F(KVCompoundFileTest, ReadOfAMissingPathWritesNothing)
{
  {
    TKVCompoundFile f(Name);
  }
  // A snapshot of the empty container, to show that a failed lookup leaves it byte for byte.
  const QByteArray empty = File();
  QByteArray data;
  EXPECT_FALSE(Read(QStringLiteral("C:\\Pictures\\a.jpg"), data));
  EXPECT_EQ(File(), empty);
  EXPECT_TRUE(RootOf(File()).empty());
  Write(QStringLiteral("C:\\Bilder\\b.jpg"), Bytes(10, 1));
  const QByteArray b = File();
  const auto root = RootOf(b);
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root[0].Name, "C");
  // Kind 1 is a folder and kind 2 a file, as the entry written earlier by Write showed.
  EXPECT_EQ(root[0].Kind, 1);
  EXPECT_EQ(root[0].Time, TKVCompoundFile::DateTimeToDays(Services.Clock->Time));
  // Worked example: 18:00 is 18/24 = 0.75 of a day past the day count.
  EXPECT_EQ(TKVCompoundFile::DateTimeToDays(QDateTime(QDate(2024, 3, 15), QTime(18, 0))), 45366.75);
  // Missing at every depth: in the root, below an existing folder, the file
  // alone; in each mode that reads.
  for (const char* path :
       {"D:\\Pictures\\a.jpg", "C:\\Pictures\\a.jpg", "C:\\Bilder\\x\\a.jpg", "C:\\Bilder\\a.jpg"}) {
    EXPECT_FALSE(Read(QString::fromUtf8(path), data)) << path;
    EXPECT_EQ(File(), b) << path;
    TKVCompoundFile f(Name, TKVCompoundFile::TOpenMode::ReadOnly);
    double t = 0;
    EXPECT_FALSE(f.ReadFile(QString::fromUtf8(path), t, data)) << path;
    f.Close();
    EXPECT_EQ(File(), b) << path;
    EXPECT_FALSE(QFile::exists(TKVCompoundFile::JournalName(Name))) << path;
  }
}

// Opened for reading only: nothing is written, not even the journal of a
// stopped writer, which is read in place of the blocks it would change;
// readers share the file, a writer waits for none of them.
TEST_F(KVCompoundFileTest, ReadOnlyOpenNeverWrites)
{
  using Mode = TKVCompoundFile::TOpenMode;
  // A read-only open of a missing file throws and does not create it.
  EXPECT_THROW(TKVCompoundFile f(Name, Mode::ReadOnly), Exception);
  EXPECT_FALSE(QFile::exists(Name));

  Write(QStringLiteral("/p/a.jpg"), Bytes(5000, 1), 1);
  {
    TKVCompoundFile r1(Name, Mode::ReadOnly);
    TKVCompoundFile r2(Name, Mode::ReadOnly);
    // Two readers share the file, but a read-write open is refused while they live.
    EXPECT_THROW(TKVCompoundFile w(Name), Exception);
    QByteArray data;
    double t = 0;
    ASSERT_TRUE(r2.ReadFile(QStringLiteral("/p/a.jpg"), t, data));
    EXPECT_EQ(data, Bytes(5000, 1));
    const QByteArray before = File();
    // A write through a read-only handle throws, and Close afterwards changes nothing.
    EXPECT_THROW(r1.WriteFile(QStringLiteral("/p/b.jpg"), Bytes(10, 2), 1), Exception);
    r1.Close();
    EXPECT_EQ(File(), before);
  }

  // A writer stopped once its journal was complete (before its first block
  // went in place).
  struct Stop
  {};
  // Static, so the captureless hook lambda can reach it.
  static int countdown = 0;
  TKVCompoundFile::CommitStepHook = [](int Step) {
    // Throws the first time step 4 is reached, which is when the journal is complete.
    if (Step == 4 && --countdown == 0)
      throw Stop{};
  };
  countdown = 1;
  try {
    TKVCompoundFile f(Name);
    f.WriteFile(QStringLiteral("/p/a.jpg"), Bytes(2100, 2), 2);
    f.WriteFile(QStringLiteral("/q/c.jpg"), Bytes(9000, 3), 2);
    f.Close();
    ADD_FAILURE() << "the writer was not stopped";
  } catch (const Stop&) {
  }
  // Cleared so the opens that follow run their commits in full.
  TKVCompoundFile::CommitStepHook = nullptr;
  const QByteArray file = File();
  const QByteArray journal = ReadAllBytes(TKVCompoundFile::JournalName(Name));
  ASSERT_FALSE(journal.isEmpty());
  {
    // The read-only reader sees the new contents through the journal while the file still holds
    // the old blocks.
    TKVCompoundFile r(Name, Mode::ReadOnly);
    QByteArray a, c;
    double t = 0;
    ASSERT_TRUE(r.ReadFile(QStringLiteral("/p/a.jpg"), t, a));
    EXPECT_EQ(a, Bytes(2100, 2));
    ASSERT_TRUE(r.ReadFile(QStringLiteral("/q/c.jpg"), t, c));
    EXPECT_EQ(c, Bytes(9000, 3));
  }
  EXPECT_EQ(File(), file);
  EXPECT_EQ(ReadAllBytes(TKVCompoundFile::JournalName(Name)), journal);
  // The next writer finishes the work.
  {
    // A read-write open with no write replays the journal and then deletes it.
    TKVCompoundFile w(Name);
  }
  EXPECT_FALSE(QFile::exists(TKVCompoundFile::JournalName(Name)));
  QByteArray a;
  ASSERT_TRUE(Read(QStringLiteral("/p/a.jpg"), a));
  EXPECT_EQ(a, Bytes(2100, 2));
}

TEST_F(KVCompoundFileTest, FullTableGrowsBySecondTableBlock)
{
  // Blocks 3 to 1023 fill all 1024 entries of the first table block (1024 × 2 bytes = 2048).
  Write(QStringLiteral("big"), Bytes(1021 * BS, 1)); // blocks 3..1023
  QByteArray b = File();
  ASSERT_EQ(b.size(), 1024 * BS);
  Write(QStringLiteral("one"), Bytes(1, 2));
  b = File();
  // One more block needs a second table block at 1024, and the data goes to 1025, so the file
  // grows to 1026 blocks.
  ASSERT_EQ(b.size(), 1026 * BS);
  // Table blocks are chained in the table itself: block 1's entry now points to block 1024.
  EXPECT_EQ(Entry(b, 1), 1024);
  EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 20), 2);
  const QByteArray table2 = Block(b, 1024);
  // The second table block holds the entries from 1024 on: itself and the one-block "one" end
  // their chains, and 1026 is free.
  EXPECT_EQ(qFromLittleEndian<quint16>(table2.constData()), 0xFFFE); // block 1024 itself
  EXPECT_EQ(qFromLittleEndian<quint16>(table2.constData() + 2), 0xFFFE);
  EXPECT_EQ(qFromLittleEndian<quint16>(table2.constData() + 4), 0xFFFF);
  const auto root = RootOf(b);
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(root[1].Name, "one");
  EXPECT_EQ(root[1].First, 1025);
  if (HavePython()) {
    const QJsonObject r = Check(Name);
    EXPECT_TRUE(r.value(QStringLiteral("ok")).toBool())
      << r.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(r.value(QStringLiteral("tables")).toInt(), 2);
  }
}

TEST_F(KVCompoundFileTest, SecondOpenFailsWhileTheFirstLives)
{
  TKVCompoundFile first(Name);
  // Only one live handle may hold the file, and after Close a new open succeeds.
  EXPECT_THROW(TKVCompoundFile second(Name), Exception);
  first.Close();
  EXPECT_NO_THROW(TKVCompoundFile third(Name));
}

TEST_F(KVCompoundFileTest, LongNamesRaiseBeforeAByteIsWritten)
{
  Write(QStringLiteral("a"), Bytes(10, 1));
  const QByteArray before = File();
  TKVCompoundFile f(Name);
  // A name component of 256 characters does not fit the one-byte length. This holds for a file
  // name as well as a folder name, and the file keeps its bytes.
  EXPECT_THROW(f.WriteFile(QStringLiteral("d/") + QString(256, QLatin1Char('n')), Bytes(5000, 2), 1),
               Exception);
  EXPECT_THROW(f.WriteFile(QString(256, QLatin1Char('n')) + QStringLiteral("/x"), Bytes(5000, 2), 1),
               Exception);
  f.Close();
  EXPECT_EQ(File(), before);
}

TEST_F(KVCompoundFileTest, IndependentReaderAgrees)
{
  if (!HavePython())
    GTEST_SKIP() << "no python3";
  std::map<QString, QByteArray> expect;
  for (int i = 0; i < 40; ++i) {
    const QString path = QStringLiteral("/data/%1/file%2.jpg").arg(i % 3).arg(i);
    // Sizes run from 0 up to 6999. For example i = 8 gives 7288 % 7000 = 288, and i = 0 gives an
    // empty file.
    const QByteArray data = Bytes((i * 911) % 7000, i);
    Write(path, data, i);
    // The checker names entries with backslashes, and the empty first folder shows as a leading
    // separator.
    expect[QStringLiteral("\\\\data\\%1\\file%2.jpg").arg(i % 3).arg(i)] = data;
  }
  // Rewriting file4 with nothing keeps it listed, now with no data.
  Write(QStringLiteral("/data/1/file4.jpg"), QByteArray());
  expect[QStringLiteral("\\\\data\\1\\file4.jpg")] = QByteArray();
  const QJsonObject r = Check(Name);
  ASSERT_TRUE(r.value(QStringLiteral("ok")).toBool())
    << r.value(QStringLiteral("error")).toString().toStdString();
  const QJsonObject entries = r.value(QStringLiteral("entries")).toObject();
  int files = 0;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    const QJsonObject e = it.value().toObject();
    // Folders, kind 1, are skipped, so only the 40 files are counted.
    if (e.value(QStringLiteral("kind")).toInt() != 2)
      continue;
    ++files;
    ASSERT_TRUE(expect.count(it.key())) << it.key().toStdString();
    EXPECT_EQ(QByteArray::fromHex(e.value(QStringLiteral("data")).toString().toLatin1()), expect[it.key()]);
  }
  EXPECT_EQ(files, 40);
}

// Damaged tables and directories fail at once instead of hanging or reading
// out of bounds.
TEST_F(KVCompoundFileTest, DamagedFilesFailWithoutHanging)
{
  // The path gives the root the folder "", which holds "d", which holds "a" over three blocks.
  Write(QStringLiteral("/d/a"), Bytes(5000, 1)); // folder "" at 3.., "d", then a
  const QByteArray good = File();
  const auto root = RootOf(good);
  ASSERT_EQ(root.size(), 1u);
  const int dirBlock = root[0].First;
  const auto inner = ParseDir(Block(good, dirBlock).left(root[0].Size));
  const auto d = ParseDir(Block(good, inner[0].First).left(inner[0].Size));
  ASSERT_EQ(d.size(), 1u);
  const int first = d[0].First;
  // Patches one two-byte table entry in a copy. Only first-table-block entries are reached here.
  auto setEntry = [&](QByteArray B, int Blk, quint16 V) {
    qToLittleEndian<quint16>(V, B.data() + BS + 2 * Blk);
    return B;
  };
  const int rootLen = qFromLittleEndian<qint32>(good.constData() + 24);
  QByteArray hugeCount = good;
  // The root directory's entry count sits at the very start of block 2.
  qToLittleEndian<qint32>(0x7FFFFFFF, hugeCount.data() + 2 * BS);
  QByteArray hugeCount2 = good;
  qToLittleEndian<qint32>(qint32(0x80000000u), hugeCount2.data() + 2 * BS);
  QByteArray longName = good;
  // The first root entry's name-length byte sits right after the four-byte count.
  longName[2 * BS + 4] = char(0xFF); // name length past the stream
  QByteArray badSize = good;
  // Claims ten more blocks than the root's one-block chain holds.
  qToLittleEndian<qint32>(rootLen + 10 * BS, badSize.data() + 24);
  const std::pair<const char*, QByteArray> cases[] = {
    {"chain loop", setEntry(setEntry(good, first + 1, quint16(first)), first, quint16(first + 1))},
    {"table chain loop", setEntry(good, 1, 1)},
    {"link beyond the table", setEntry(good, first, 0x7000)},
    {"link to the header", setEntry(good, first, 0)},
    {"count 2^31-1", hugeCount},
    {"count -2^31", hugeCount2},
    {"name past its stream", longName},
    {"size beyond its chain", badSize},
  };
  // Each damage must throw somewhere in open, read, write or close. The file must keep its damaged
  // bytes unchanged.
  for (const auto& [what, bytes] : cases) {
    WriteAllBytes(Name, bytes);
    QByteArray data;
    double t = 0;
    bool threw = false;
    try {
      TKVCompoundFile f(Name);
      f.ReadFile(QStringLiteral("/d/a"), t, data);
      f.WriteFile(QStringLiteral("/d/b"), Bytes(3000, 9), 1);
      f.Close();
    } catch (const Exception&) {
      threw = true;
    }
    EXPECT_TRUE(threw) << what;
    EXPECT_EQ(File(), bytes) << what;
  }
}

// A writer stopped at each moment of its commit leaves a file that opens,
// passes the independent check and holds the state before or after.
// The cache and its journal are the user's alone (0600, whatever the
// umask lets through), also a cache made readable to all before once it is
// written again; a link put in the place of either is never followed: the
// file it names keeps its bytes and its permissions.
TEST_F(KVCompoundFileTest, TheCacheAndItsJournalAreTheUsersAloneAndNoLinkIsFollowed)
{
  // With umask 022 a plain create would give 0644, so a result of 0600 comes from the container
  // itself.
  const mode_t OldMask = ::umask(022);
  struct MaskBack
  {
    mode_t Mask;
    // Restores the umask and clears the hook even when an ASSERT leaves the test early.
    ~MaskBack()
    {
      ::umask(Mask);
      TKVCompoundFile::CommitStepHook = nullptr;
    }
  } back{OldMask};
  auto ModeOf = [](const QString& Path) {
    struct stat st
    {};
    // lstat reports a link's own mode, not its target's. A missing path reads as 07777.
    return ::lstat(QFile::encodeName(Path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777u;
  };
  // Static, so the captureless hook can store what it sees.
  static QString JournalSeen;
  static mode_t JournalMode;
  static std::function<mode_t(const QString&)> Mode;
  Mode = ModeOf;
  JournalSeen = TKVCompoundFile::JournalName(Name);
  JournalMode = 0;
  // Once the journal is complete (step 3), before the blocks are written.
  TKVCompoundFile::CommitStepHook = [](int Step) {
    if (Step == 3)
      JournalMode = Mode(JournalSeen);
  };
  Write(QStringLiteral("/p/a.jpg"), Bytes(3000, 1));
  EXPECT_EQ(ModeOf(Name), 0600u);
  EXPECT_EQ(JournalMode, 0600u);
  // The journal is deleted once the commit ends.
  EXPECT_FALSE(QFile::exists(JournalSeen));

  // Written before as 0644: the next write takes it back.
  ASSERT_EQ(::chmod(QFile::encodeName(Name).constData(), 0644), 0);
  Write(QStringLiteral("/p/b.jpg"), Bytes(100, 2));
  EXPECT_EQ(ModeOf(Name), 0600u);

  // A link where the journal goes: replaced by the journal, its file kept.
  const QString Victim = Dir.filePath(QStringLiteral("opfer.txt"));
  WriteAllBytes(Victim, "unberuehrt");
  ASSERT_EQ(::chmod(QFile::encodeName(Victim).constData(), 0644), 0);
  // Puts a symbolic link to the victim file where the journal will be written.
  ASSERT_TRUE(QFile::link(Victim, JournalSeen));
  Write(QStringLiteral("/p/c.jpg"), Bytes(5000, 3));
  EXPECT_EQ(ReadAllBytes(Victim), QByteArray("unberuehrt"));
  EXPECT_EQ(ModeOf(Victim), 0644u);
  QByteArray Back;
  EXPECT_TRUE(Read(QStringLiteral("/p/c.jpg"), Back));
  EXPECT_EQ(Back, Bytes(5000, 3));

  // A link in the place of the cache: refused, its file as it was.
  const QString Linked = Dir.filePath(QStringLiteral("verweis.dat"));
  ASSERT_TRUE(QFile::link(Victim, Linked));
  // All three open modes must refuse a cache path that is a link.
  for (const auto Open : {TKVCompoundFile::TOpenMode::Create, TKVCompoundFile::TOpenMode::OpenReadWrite,
                          TKVCompoundFile::TOpenMode::ReadOnly}) {
    SCOPED_TRACE(int(Open));
    EXPECT_THROW(
      {
        TKVCompoundFile f(Linked, Open);
        f.WriteFile(QStringLiteral("/p/a.jpg"), Bytes(100, 4), 1);
        f.Close();
      },
      Exception);
    EXPECT_EQ(ReadAllBytes(Victim), QByteArray("unberuehrt"));
    EXPECT_EQ(ModeOf(Victim), 0644u);
  }
}

TEST_F(KVCompoundFileTest, WriterStoppedAtEveryCommitStepLeavesOldOrNewState)
{
  struct Stop
  {};
  static int countdown = 0;
  // Each commit step counts down, so the stopAt-th step of this open throws. At zero or below the
  // counter never reaches zero again, which leaves the setup writes unstopped.
  TKVCompoundFile::CommitStepHook = [](int) {
    if (--countdown == 0)
      throw Stop{};
  };
  const QByteArray v1 = Bytes(5000, 1), v2 = Bytes(2100, 2), other = Bytes(9000, 3);
  int stopsHit = 0;
  // Raises the stop point step by step until a run finishes without being stopped. That run's step
  // count ends the loop.
  for (int stopAt = 1; stopAt < 40; ++stopAt) {
    QFile::remove(Name);
    countdown = 0;
    Write(QStringLiteral("/p/a.jpg"), v1, 1);
    Write(QStringLiteral("/p/b.jpg"), other, 1);
    countdown = stopAt;
    bool stopped = false;
    try {
      TKVCompoundFile f(Name);
      f.WriteFile(QStringLiteral("/p/a.jpg"), v2, 2);
      f.WriteFile(QStringLiteral("/q/c.jpg"), other, 2);
      f.Close();
    } catch (const Stop&) {
      stopped = true;
    }
    countdown = 0;
    if (!stopped)
      break;
    ++stopsHit;
    QByteArray a, b, c;
    double t = 0;
    {
      // A read-write open here also finishes or discards the stopped commit.
      TKVCompoundFile f(Name);
      ASSERT_TRUE(f.ReadFile(QStringLiteral("/p/a.jpg"), t, a)) << stopAt;
      ASSERT_TRUE(f.ReadFile(QStringLiteral("/p/b.jpg"), t, b)) << stopAt;
      const bool hasC = f.ReadFile(QStringLiteral("/q/c.jpg"), t, c);
      // The whole object is one unit: both changes or neither.
      EXPECT_TRUE((a == v1 && !hasC) || (a == v2 && hasC && c == other)) << stopAt;
      EXPECT_EQ(b, other) << stopAt;
    }
    // Only every fourth stop, from the first, runs the slower outside check.
    if (HavePython() && stopAt % 4 == 1) {
      const QJsonObject r = Check(Name);
      EXPECT_TRUE(r.value(QStringLiteral("ok")).toBool()) << stopAt;
    }
  }
  TKVCompoundFile::CommitStepHook = nullptr;
  // Shows that the commit was stopped at more than eight different steps.
  EXPECT_GT(stopsHit, 8);
}

// Real SIGKILLs at random moments of a child writing many operations: the
// file is always the state after some prefix of them.
TEST_F(KVCompoundFileTest, KilledWriterLeavesSomePrefixOfItsOperations)
{
  // The fixed seed makes every run of the test use the same operations and kill points.
  QRandomGenerator rng(30);
  struct Op
  {
    QString Path;
    QByteArray Data;
  };
  std::map<QString, QByteArray> state; // what the file holds, by path
  for (int round = 0; round < 15; ++round) {
    std::vector<Op> ops;
    for (int i = 0; i < 6; ++i)
      ops.push_back({QStringLiteral("/r/%1/f%2").arg(rng.bounded(3)).arg(rng.bounded(6)),
                     Bytes(int(rng.bounded(9000)), int(rng.bounded(1000)))});
    static int killAt = 0;
    // Picks a kill point from 1 to 48, six operations times up to eight commit steps each. A point
    // past the child's last step lets it exit normally.
    killAt = 1 + int(rng.bounded(6 * 8));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child opens and commits each operation on its own and kills itself with SIGKILL at the
    // chosen step.
    if (pid == 0) {
      TKVCompoundFile::CommitStepHook = [](int) {
        if (--killAt == 0)
          ::kill(::getpid(), SIGKILL);
      };
      try {
        for (const Op& op : ops) {
          TKVCompoundFile f(Name);
          f.WriteFile(op.Path, op.Data, 1);
          f.Close();
        }
      } catch (...) {
        // An exception ends the child with code 3, which the parent's check below rejects.
        _exit(3);
      }
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << round;
    // Which prefix of the operations does the file hold?
    std::vector<std::map<QString, QByteArray>> prefixes{state};
    for (const Op& op : ops) {
      auto next = prefixes.back();
      next[op.Path] = op.Data;
      prefixes.push_back(next);
    }
    std::map<QString, QByteArray> now;
    {
      TKVCompoundFile f(Name);
      // The last prefix holds every path seen so far, so each possible prefix can be compared on
      // those paths.
      for (const auto& [path, data] : prefixes.back()) {
        QByteArray d;
        double t = 0;
        if (f.ReadFile(path, t, d))
          now[path] = d;
      }
    }
    bool matches = false;
    for (const auto& p : prefixes)
      matches = matches || p == now;
    ASSERT_TRUE(matches) << "round " << round;
    // The state found becomes the starting point of the next round.
    state = now;
    if (HavePython() && round % 5 == 0) {
      const QJsonObject r = Check(Name);
      EXPECT_TRUE(r.value(QStringLiteral("ok")).toBool()) << round;
    }
  }
}
} // namespace core_kv_compound_file_test_cases
