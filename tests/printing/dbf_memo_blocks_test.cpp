// Memo block numbers of damaged dBase and FoxPro tables: a memo field of
// many digits names a block far past the memo file. Its memo reads empty,
// the other records keep theirs, whatever the number times the block size
// would wrap to.
#include "DataSourceSupport.h"

#include "printing/DataSources.h"

#include <QDir>

#include <cstdlib>

namespace printing_dbf_memo_blocks_test_cases {

using namespace datasource;

namespace {

constexpr int MemoFieldLength = 20;

// The memo layouts, each with a block 1 holding Text.
enum class MemoLayout { DBase3, DBase4, FoxPro };

QByteArray MemoFile(MemoLayout Layout, const QByteArray& Text)
{
  HandBytes M;
  switch (Layout) {
  case MemoLayout::DBase3:
    // Blocks of 512 bytes; the text ends with 1A 1A.
    M.Int(2);
    M.B.resize(512, '\0');
    M.Raw(Text).Raw("\x1A\x1A");
    break;
  case MemoLayout::DBase4:
    // The block size (64) at offset 20; FF FF 08 00, the length with these
    // 8 bytes, the text.
    M.Int(3).Raw(QByteArray(16, '\0'));
    M.Byte(64).Byte(0);
    M.B.resize(64, '\0');
    M.Raw(QByteArray("\xFF\xFF\x08\x00", 4)).Int(8 + int(Text.size())).Raw(Text);
    break;
  case MemoLayout::FoxPro:
    // Big-endian: the next free block, the block size (64) at offset 6; a
    // block is its kind (1, text), its length, the text.
    M.Raw(QByteArray("\x00\x00\x00\x03\x00\x00\x00\x40", 8));
    M.B.resize(64, '\0');
    M.Raw(QByteArray("\x00\x00\x00\x01\x00\x00\x00", 7)).Byte(uint8_t(Text.size())).Raw(Text);
    break;
  }
  return M.B;
}

// A table of one text field and one memo field of 20 digits whose records
// name the given memo blocks.
QByteArray Table(uint8_t Version, const QList<QByteArray>& Blocks)
{
  HandBytes H;
  H.Byte(Version).Byte(124).Byte(1).Byte(1).Int(int32_t(Blocks.size()));
  const int Header = 32 + 2 * 32 + 1, Record = 1 + 10 + MemoFieldLength;
  H.Byte(uint8_t(Header)).Byte(0).Byte(uint8_t(Record)).Byte(0);
  H.B.resize(29, '\0');
  H.Byte(0x57).Byte(0).Byte(0); // language driver: ANSI
  auto field = [&](const char* Name, char Type, int Length) {
    QByteArray n(Name);
    n.resize(11, '\0');
    H.Raw(n).Byte(uint8_t(Type)).Int(0).Byte(uint8_t(Length)).Byte(0);
    H.B.append(QByteArray(14, '\0'));
  };
  field("NAME", 'C', 10);
  field("NOTIZ", 'M', MemoFieldLength);
  H.Byte(0x0D);
  int n = 0;
  for (const QByteArray& Block : Blocks)
    H.Raw(" Satz " + QByteArray::number(++n).leftJustified(5, ' ') +
          Block.rightJustified(MemoFieldLength, ' '));
  H.Byte(0x1A);
  return H.B;
}

struct MemoCase
{
  const char* Name;
  uint8_t Version;
  MemoLayout Layout;
  // A block number whose product with the block size wraps to the offset
  // of block 1 (2^64 / block size + 1).
  const char* WrapsToBlock1;
};

const MemoCase MemoCases[] = {
  {"dbase3", 0x83, MemoLayout::DBase3, "36028797018963969"},  // 2^55 + 1, blocks of 512
  {"dbase4", 0x8B, MemoLayout::DBase4, "288230376151711745"}, // 2^58 + 1, blocks of 64
  {"foxpro", 0xF5, MemoLayout::FoxPro, "288230376151711745"}, // 2^58 + 1, blocks of 64
};

} // namespace

TEST(DbfMemoBlocks, BlockNumbersPastTheMemoFileReadEmpty)
{
  // With QUIRA_DBF_SEEDS=DIR the tables are kept as inputs of fuzz_dbf.
  const char* SeedDir = std::getenv("QUIRA_DBF_SEEDS");
  for (const MemoCase& C : MemoCases) {
    SCOPED_TRACE(C.Name);
    const QByteArray Memo = MemoFile(C.Layout, "Notiz von Ida");
    const QByteArray Dbf = Table(C.Version, {"1", C.WrapsToBlock1, "9223372036854775807",
                                             "-9223372036854775808", "99999999999999999999"});
    TDataSet D;
    EXPECT_NO_THROW(ReadDbf(Dbf, Memo, D));
    EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Satz 1", "Satz 2", "Satz 3", "Satz 4", "Satz 5"}));
    EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Notiz von Ida", "<null>", "<null>", "<null>", "<null>"}));
    if (SeedDir) {
      // The fuzz target's form: the .dbf part's length (2 bytes), the .dbf,
      // the memo file.
      const QByteArray Seed = QByteArray(1, char(Dbf.size() & 0xFF)) + char(Dbf.size() >> 8) + Dbf + Memo;
      WriteFile(QDir(QString::fromLocal8Bit(SeedDir))
                  .filePath(QStringLiteral("memo-block-wraps-") + QLatin1String(C.Name)),
                Seed);
    }
  }
}

} // namespace printing_dbf_memo_blocks_test_cases

namespace printing_dbf_memo_blocks_test_cases {

namespace {

// A dBase III memo file of blocks of 512 bytes: the next free block, then
// each text from its block on, ending as given.
QByteArray DBase3Memos(const QList<QByteArray>& Texts, int& NextBlock, QList<int>& Blocks)
{
  QByteArray M(512, '\0');
  for (const QByteArray& T : Texts) {
    Blocks << int(M.size() / 512);
    M += T;
    if (M.size() % 512)
      M += QByteArray(512 - M.size() % 512, '\0');
  }
  NextBlock = int(M.size() / 512);
  M[0] = char(NextBlock & 0xFF);
  M[1] = char(NextBlock >> 8);
  return M;
}

} // namespace

// Where a dBase III memo ends: at its end mark 1A 1A, at a single 1A as
// some programs write it, at the end of the file; a memo of several blocks
// and one filling its block to the last byte. A dBase IV memo file's block
// without its header ends the same way.
TEST(DbfMemoBlocks, MemosEndAtTheirMarkOrAtTheEndOfTheFile)
{
  const QByteArray Long = QByteArray("Zeile ").repeated(150); // 900 bytes: two blocks
  const QByteArray Full = QByteArray(510, 'v');
  const QList<QByteArray> Texts = {
    "Erste\x1A\x1A",
    "Zweite\x1A",
    Long + "\x1A\x1A",
    Full + "\x1A\x1A",
    QByteArray("Mit\x1A Rest dahinter\x1A\x1A"),
    "\x1A\x1A",
    "Letzte ohne Ende",
  };
  int Next = 0;
  QList<int> Blocks;
  QByteArray Memo = DBase3Memos(Texts, Next, Blocks);
  QList<QByteArray> Pointers;
  for (int B : Blocks)
    Pointers << QByteArray::number(B);
  const QStringList Expected = {"Erste", "Zweite", QString::fromLatin1(Long), QString::fromLatin1(Full),
                                "Mit",   "<null>", "Letzte ohne Ende"};
  TDataSet D;
  ReadDbf(Table(0x83, Pointers), Memo, D);
  EXPECT_EQ(ColumnTexts(D, 1), Expected);
  // The same blocks in a dBase IV memo file, whose header says its block
  // size at byte 20: a block without the dBase IV block header is read the
  // dBase III way.
  Memo[20] = 0;
  Memo[21] = 2;
  ReadDbf(Table(0x8B, Pointers), Memo, D);
  EXPECT_EQ(ColumnTexts(D, 1), Expected);
}

} // namespace printing_dbf_memo_blocks_test_cases
