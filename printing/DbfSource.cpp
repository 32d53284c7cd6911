#include "core/CodePage.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/LittleEndian.h"
#include "platform/RegularFile.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace datasource {

namespace {

[[noreturn]] void Damaged() { throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT"))); }

struct TDbfColumn
{
  char Type;
  int Offset;
  int Length;
  int Decimals;
  // Visual FoxPro: the column may be null, and its bits in the null flags
  // (-1 none): whether it is null, and whether a varchar is shorter than
  // the column (its length then in its last byte).
  bool Nullable = false;
  int NullBit = -1;
  int LengthBit = -1;
  // A kind the program cannot read: no field of the data set.
  bool Unread = false;
};

// The letters of a table's texts: UTF-8 (driver 0xF0) or a code page.
constexpr int DbfUtf8 = 65001;

bool IsVisualFoxPro(uint8_t Version) { return Version == 0x30 || Version == 0x31 || Version == 0x32; }

// Whether the program reads the code page (a double-byte one through the
// system's converters, which a system may lack).
bool Readable(int CodePage)
{
  if (CodePage == DbfUtf8)
    return true;
  try {
    AnsiToUnicode(QByteArrayLiteral("\x81\x40"), CodePage);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// The field type of a column; Other for a kind that is not read, whose
// name for the user Kind then gives.
TFieldType DbfFieldType(const TDbfColumn& C, QString& Kind)
{
  switch (C.Type) {
  case 'C':
  case 'V': return TFieldType::String;
  // Numbers with decimals are exact decimals of their scale, whole ones
  // integers of any length.
  case 'N':
  case 'F': return C.Decimals > 0 ? TFieldType::Bcd : TFieldType::Integer;
  case 'D': return TFieldType::Date;
  case 'L': return TFieldType::Boolean;
  case 'M': return TFieldType::Memo;
  case 'I':
    if (C.Length == 4)
      return TFieldType::Integer;
    break;
  case 'Y':
    if (C.Length == 8)
      return TFieldType::Currency;
    break;
  case 'T':
    if (C.Length == 8)
      return TFieldType::DateTime;
    break;
  case 'B':
    // Visual FoxPro's double; dBase's B is a binary memo.
    if (C.Length == 8)
      return TFieldType::Float;
    Kind = GetLangText(QStringLiteral("IDS_DQ_SPALTE_BINAER"));
    return TFieldType::Other;
  case 'P': Kind = GetLangText(QStringLiteral("IDS_DQ_SPALTE_BILD")); return TFieldType::Other;
  case 'G': Kind = GetLangText(QStringLiteral("IDS_DQ_SPALTE_OLE")); return TFieldType::Other;
  case 'W':
  case 'Q': Kind = GetLangText(QStringLiteral("IDS_DQ_SPALTE_BINAER")); return TFieldType::Other;
  default: break;
  }
  const QChar Letter = QChar::fromLatin1(C.Type);
  Kind = FormatLangText(QStringLiteral("IDS_DQ_SPALTE_TYP"),
                        {Letter.isPrint() ? QString(Letter) : QStringLiteral("0x%1").arg(uint8_t(C.Type), 2, 16,
                                                                                             QLatin1Char('0'))});
  return TFieldType::Other;
}

// A currency value: the 64-bit count of ten-thousandths, exact with its
// four decimals.
QVariant DbfCurrency(int64_t V)
{
  QString digits = QString::number(V);
  const bool negative = digits.startsWith(u'-');
  if (negative)
    digits.remove(0, 1);
  if (digits.size() < 5)
    digits.prepend(QString(5 - digits.size(), u'0'));
  digits.insert(digits.size() - 4, u'.');
  const std::optional<TExactNumber> N = TExactNumber::FromCText((negative ? QStringLiteral("-") : QString()) + digits);
  return N ? QVariant::fromValue(*N) : QVariant();
}

// A number column's text: whole numbers of any length, and decimals with
// the column's scale (the digits as written, trailing zeros added).
QVariant DbfNumber(const QByteArray& Text, int Decimals)
{
  QString t = QString::fromLatin1(Text);
  // Programs of countries that write a decimal comma write it here too.
  if (t.count(u',') == 1 && !t.contains(u'.'))
    t.replace(u',', u'.');
  if (Decimals == 0) {
    const QVariant whole = WholeNumberCell(t);
    return whole.isValid() ? whole : NumberFromCText(t);
  }
  const std::optional<TExactNumber> N = TExactNumber::FromCText(t);
  if (!N)
    return NumberFromCText(t); // a number no double holds stays as written
  // Padded to the column's decimals where the digits allow it.
  return QVariant::fromValue(N->PaddedTo(Decimals));
}

// Visual FoxPro's date and time: the Julian day and the milliseconds since
// midnight; eight zero bytes are no value. A time without a date has the
// day 30.12.1899 (or none): it is that time. The midnight of that day is
// no time of day but the day, as the midnight of any other.
QVariant DbfDateTime(const QByteArray& B, qsizetype At)
{
  const int32_t day = TLittleEndianBytes(B).S32(size_t(At));
  const int32_t ms = TLittleEndianBytes(B).S32(size_t(At + 4));
  const int32_t noDay = int32_t(QDate(1899, 12, 30).toJulianDay());
  if ((day == noDay || day == 0) && ms > 0 && ms < 24 * 3600 * 1000)
    return QTime::fromMSecsSinceStartOfDay(ms);
  if (day <= 0)
    return QVariant();
  QDate d = QDate::fromJulianDay(day);
  // Some programs round the last millisecond of a day up to the next day.
  const int dayMs = 24 * 3600 * 1000;
  if (ms == dayMs)
    d = d.addDays(1);
  const QTime t = QTime::fromMSecsSinceStartOfDay(ms == dayMs ? 0 : ms);
  if (!d.isValid() || !t.isValid() || ms < 0)
    return QVariant();
  return WallClock(d, t);
}

uint32_t BigU32(const QByteArray& B, qsizetype At)
{
  return (uint32_t(uint8_t(B[At])) << 24) | (uint32_t(uint8_t(B[At + 1])) << 16) |
         (uint32_t(uint8_t(B[At + 2])) << 8) | uint32_t(uint8_t(B[At + 3]));
}

// How a table keeps its memos: dBase III and IV in a .dbt file, FoxPro in
// an .fpt file of its own layout.
enum class TMemoKind { DBase3, DBase4, FoxPro };

TMemoKind MemoKindOf(uint8_t Version)
{
  switch (Version) {
  case 0x83: return TMemoKind::DBase3;
  case 0x30: // Visual FoxPro
  case 0x31:
  case 0x32:
  case 0xF5: return TMemoKind::FoxPro; // FoxPro 2
  default: return TMemoKind::DBase4;
  }
}

// Why a memo could not be read, or only in part.
enum TMemoFault : uint8_t {
  MemoWhole = 0,
  // It lies wholly or partly past the end of the memo file (a file cut
  // short, a pointer past it).
  MemoBeyondEnd = 1,
  // Its block holds no text memo (a picture's block, the header, bytes of
  // another memo).
  MemoNoText = 2,
  // It runs into the memo after it (no end mark, a length too large).
  MemoOverlaps = 4,
};

// One memo: its text and what kept it from being read whole.
struct TMemoText
{
  QByteArray Text;
  uint8_t Fault = MemoWhole;
};

// An .fpt header of 512 bytes precedes the blocks.
constexpr qint64 FoxMemoHeader = 512;

class TMemoFile
{
public:
  // Blocks: the blocks the table's records name (sorted, each once): a memo
  // ends, at the latest, where the next of them begins.
  TMemoFile(const QByteArray& Data, TMemoKind Kind, std::vector<qint64> Blocks)
    : FData(Data), FKind(Kind), FBlocks(std::move(Blocks))
  {
    if (Kind == TMemoKind::DBase4 && Data.size() >= 22) {
      const int bs = TLittleEndianBytes(Data).U16(20);
      FBlockSize = bs >= 32 ? bs : 512;
    } else if (Kind == TMemoKind::FoxPro && Data.size() >= 8) {
      // Big-endian, like the blocks' own header.
      const int bs = (uint8_t(Data[6]) << 8) | uint8_t(Data[7]);
      FBlockSize = bs > 0 ? bs : UnwrittenFoxBlockSize();
    }
  }

  // The memo starting at Block; no text for block 0 (no memo).
  TMemoText Read(qint64 Block) const
  {
    if (Block <= 0)
      return {};
    // The block number is the file's: a product past the memo file's end
    // would wrap (a 19-digit number) and point anywhere, so it is compared
    // by division before it is multiplied.
    if (FData.isEmpty() || Block > (FData.size() - 1) / FBlockSize)
      return {QByteArray(), MemoBeyondEnd};
    const qint64 at = Block * FBlockSize;
    // Where the next memo a record names begins: the memo ends there at
    // the latest. One past the end of the file means the file is cut short.
    const auto next = std::upper_bound(FBlocks.begin(), FBlocks.end(), Block);
    const bool nextInFile = next != FBlocks.end() && *next <= (FData.size() - 1) / FBlockSize;
    const qint64 limit = nextInFile ? *next * FBlockSize : FData.size();
    // What keeps a memo that does not end before the limit from being read
    // whole; none for the last memo of the file.
    const uint8_t runsOn = nextInFile ? MemoOverlaps : next != FBlocks.end() ? MemoBeyondEnd : MemoWhole;
    // A text of Length bytes from From: as much of it as stands before the
    // limit.
    const auto upTo = [&](qint64 From, qint64 Length) {
      TMemoText m;
      const qint64 room = qMax<qint64>(0, limit - From);
      if (Length > room)
        m.Fault = nextInFile ? MemoOverlaps : MemoBeyondEnd;
      m.Text = FData.mid(From, qMin(Length, room));
      return m;
    };
    if (FKind == TMemoKind::FoxPro) {
      // The kind of block (1 text), its length, the text.
      if (at + 8 > FData.size())
        return {QByteArray(), MemoBeyondEnd};
      if (BigU32(FData, at) != 1)
        return {QByteArray(), MemoNoText};
      return upTo(at + 8, BigU32(FData, at + 4));
    }
    if (FKind == TMemoKind::DBase4 && at + 8 <= FData.size() && uint8_t(FData[at]) == 0xFF &&
        uint8_t(FData[at + 1]) == 0xFF) {
      // dBase IV: FF FF 08 00, the length including these 8 bytes, the text.
      const qint64 len = qint64(TLittleEndianBytes(FData).U32(size_t(at + 4))) - 8;
      return len <= 0 ? TMemoText{} : upTo(at + 8, len);
    }
    // dBase III: the text runs to its end mark 1A 1A, which some programs
    // write as one 1A (or to the end of the file). Only as far as the mark
    // or the next memo is looked at: a memo costs its own length, not the
    // rest of the file.
    const char* from = FData.constData() + at;
    const char* mark = static_cast<const char*>(std::memchr(from, '\x1A', size_t(limit - at)));
    TMemoText m;
    m.Text = FData.mid(at, mark ? mark - from : limit - at);
    if (!mark)
      m.Fault = runsOn;
    return m;
  }

private:
  // The block size of an .fpt whose header leaves it unwritten (0): the
  // blocks follow the header of 512 bytes, so the first block a record
  // names lies at or past its end, and holds a block header. Visual
  // FoxPro's blocks of one byte, the common 64 and 512 and the others of a
  // power of two, the smallest that fits; 512 when none does.
  qint64 UnwrittenFoxBlockSize() const
  {
    const auto first = std::upper_bound(FBlocks.begin(), FBlocks.end(), qint64(0));
    if (first == FBlocks.end())
      return 512;
    for (qint64 size = 1; size <= 32768; size = size == 1 ? 32 : size * 2) {
      if (*first > (FData.size() - 1) / size)
        break; // past the end of the file for every larger size too
      const qint64 at = *first * size;
      // A block's header: its kind (0 picture, 1 text, 2 object) and a
      // length; the zeros after a short memo are none.
      if (at >= FoxMemoHeader && at + 8 <= FData.size() && BigU32(FData, at) <= 2 &&
          BigU32(FData, at + 4) > 0)
        return size;
    }
    return 512;
  }

  const QByteArray& FData;
  TMemoKind FKind;
  std::vector<qint64> FBlocks;
  qint64 FBlockSize = 512;
};

QString DbfText(const QByteArray& Bytes, int CodePage)
{
  return CodePage == DbfUtf8 ? QString::fromUtf8(Bytes) : AnsiToUnicode(Bytes, CodePage);
}

// A written value without the blanks and NUL bytes around it: programs pad
// numbers and dates with either.
QByteArray WrittenValue(const QByteArray& Raw)
{
  const auto blank = [](char C) { return C == '\0' || C == ' ' || (C >= '\t' && C <= '\r'); };
  qsizetype b = 0, e = Raw.size();
  while (b < e && blank(Raw[b]))
    ++b;
  while (e > b && blank(Raw[e - 1]))
    --e;
  return Raw.mid(b, e - b);
}

// Whether the bytes are laid out as a dBase II table: the version 2, then
// the record count, date and record size, and descriptors of 16 bytes from
// byte 8 on (types C, N and L), ended by 0D. FoxBase's tables of the same
// first byte have the later layout, whose bytes 12 to 31 are zeros.
bool IsDBase2(const QByteArray& B)
{
  if (B.size() < 9 || uint8_t(B[0]) != 0x02)
    return false;
  for (qsizetype at = 8, k = 0; k <= 32 && at < B.size(); at += 16, ++k) {
    if (B[at] == '\x0D')
      return k > 0;
    const char type = at + 16 <= B.size() ? B[at + 11] : '\0';
    if (type != 'C' && type != 'N' && type != 'L')
      return false;
  }
  return false;
}

// The values of a column that are no value of its kind ("*****" for a
// number too long for its column, "20230230" for a date): how many, and the
// first with the record it stands in.
struct TUnreadValues
{
  qint64 Count = 0;
  QString First;
  qint64 Record = 0;
};

// A text column's value without the blanks and NUL bytes that pad it.
qsizetype DbfTextLength(const char* Raw, qsizetype Length)
{
  while (Length > 0 && (Raw[Length - 1] == ' ' || Raw[Length - 1] == '\0'))
    --Length;
  return Length;
}

// Counts the records' cells and texts as the record store will (a text of
// one byte a letter at the least), without making any value; raises the
// store's own refusal when they exceed what it may hold.
void RefuseBeyondRecordBytes(const QByteArray& B, qsizetype HeaderSize, qsizetype RecordSize, qint64 Count,
                             const std::vector<TDbfColumn>& Cols, int CodePage)
{
  const qint64 limit = TRecordStore::ByteLimit();
  // A byte is a letter in single-byte code pages; UTF-8 and the Asian
  // code pages may take several for one.
  const bool byteALetter = CodePage != DbfUtf8 && CodePage != 932 && CodePage != 936 && CodePage != 949 &&
                           CodePage != 950;
  qint64 bytes = 0;
  for (qint64 r = 0; r < Count; ++r) {
    const char* rec = B.constData() + HeaderSize + r * RecordSize;
    if (rec[0] == '\x1A')
      break;
    if (rec[0] == '*')
      continue;
    bytes += TRecordStore::RowCost;
    for (const TDbfColumn& c : Cols) {
      if (c.Unread || (c.Type != 'C' && c.Type != 'N' && c.Type != 'F'))
        continue;
      const qsizetype n = DbfTextLength(rec + c.Offset, c.Length);
      if (n == 0)
        continue;
      bytes += TRecordStore::CellCost;
      if (c.Type == 'C' && byteALetter)
        bytes += TRecordStore::TextCost(n, false);
    }
    if (bytes > limit)
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPEICHER"), {limit >> 20}));
  }
}

} // namespace

int DbfCodePage(uint8_t Driver)
{
  switch (Driver) {
  case 0x01:
  case 0x09:
  case 0x0B:
  case 0x0D:
  case 0x0F:
  case 0x11:
  case 0x15:
  case 0x18:
  case 0x19:
  case 0x1B: return 437;
  case 0x02:
  case 0x0A:
  case 0x0E:
  case 0x10:
  case 0x12:
  case 0x14:
  case 0x16:
  case 0x1A:
  case 0x1D:
  case 0x25:
  case 0x37: return 850;
  case 0x03:
  case 0x57:
  case 0x58:
  case 0x59: return 1252;
  case 0x04: return 10000; // Macintosh
  case 0x08:
  case 0x17:
  case 0x66: return 865;
  case 0x13:
  case 0x7B: return 932;
  case 0x1C:
  case 0x6C: return 863;
  case 0x1F:
  case 0x22:
  case 0x23:
  case 0x40:
  case 0x64:
  case 0x87: return 852;
  case 0x24: return 860;
  case 0x26:
  case 0x65: return 866;
  case 0x4D:
  case 0x7A: return 936;
  case 0x4E:
  case 0x79: return 949;
  case 0x4F:
  case 0x78: return 950;
  case 0x50:
  case 0x7C: return 874;
  case 0x67: return 861;
  case 0x68: return 895; // Kamenický
  case 0x69: return 620; // Mazovia
  case 0x6A:
  case 0x86: return 737;
  case 0x6B:
  case 0x88: return 857;
  case 0x7D: return 1255;
  case 0x7E: return 1256;
  case 0x96: return 10007; // Macintosh Cyrillic
  case 0x97: return 10029; // Macintosh Central European
  case 0x98: return 10006; // Macintosh Greek
  case 0xC8: return 1250;
  case 0xC9: return 1251;
  case 0xCA: return 1254;
  case 0xCB: return 1253;
  case 0xCC: return 1257;
  case 0xF0: return DbfUtf8;
  default: return 0;
  }
}

int DbfDriverlessCodePage(uint8_t Version)
{
  const int windows = SystemCodePage();
  if (IsVisualFoxPro(Version))
    return windows;
  switch (windows) {
  case 1250: return 852;
  case 1251: return 866;
  case 1253: return 737;
  case 1254: return 857;
  case 1257: return 775;
  default: return 850;
  }
}

void ReadDbf(const QByteArray& B, const QByteArray& Memo, TDataSet& Out, TReadProgress* Progress,
             const QString& MemoFile, const QString& File)
{
  Out.Clear();
  if (B.size() < 33)
    Damaged();
  const uint8_t version = uint8_t(B[0]);
  // dBase 7 lays out its header and columns otherwise, dBase II has a header
  // of its own: the user is told which file it is and how to make one the
  // program reads.
  const auto refuse = [&](const char* Version) {
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_DBFVERSION"),
                                   {QDir::toNativeSeparators(File), QString::fromLatin1(Version)}));
  };
  if ((version & 0x07) == 4)
    refuse("dBase 7");
  if (IsDBase2(B))
    refuse("dBase II");
  const uint32_t declared = TLittleEndianBytes(B).U32(4);
  const int headerSize = TLittleEndianBytes(B).U16(8);
  int recordSize = TLittleEndianBytes(B).U16(10);
  if (headerSize < 33 || headerSize > B.size() || recordSize < 1)
    Damaged();
  // The language driver names the code page; a table without one, or with
  // one whose letters cannot be read here, is read in the code page of its
  // kind, and the user is told of the second.
  const uint8_t driver = uint8_t(B[29]);
  int cp = driver == 0 ? DbfDriverlessCodePage(version) : DbfCodePage(driver);
  if (cp == 0 || !Readable(cp)) {
    const QString named = QStringLiteral("0x") +
                          QString::number(driver, 16).toUpper().rightJustified(2, u'0') +
                          (cp ? QStringLiteral(" (%1)").arg(cp) : QString());
    cp = DbfDriverlessCodePage(version);
    Out.Warnings << FormatLangText(QStringLiteral("IDS_DQ_SPRACHTREIBER"), {named, cp});
  }

  std::vector<TDbfColumn> cols;
  // Visual FoxPro's hidden column of null flags; -1 none.
  int nullFlagsAt = -1, nullFlagsLength = 0;
  QStringList unread;
  int offset = 1;
  // Every column's place, the ones left out included: the places documents
  // without column names keep their formats by.
  int position = -1;
  QStringList names;
  QList<int> places;
  qsizetype at = 32;
  // The descriptors end with their mark 0D, or, from some programs, a zero
  // (no name begins with one) followed by spare bytes.
  for (; at + 32 <= headerSize && B[at] != '\x0D' && B[at] != '\0'; at += 32) {
    ++position;
    if (int(cols.size()) >= MaxColumns)
      throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPALTEN"), {MaxColumns}));
    QByteArray name = B.mid(at, 11);
    const qsizetype z = name.indexOf('\0');
    if (z >= 0)
      name.truncate(z);
    TDbfColumn c{B[at + 11], offset, uint8_t(B[at + 16]), uint8_t(B[at + 17])};
    // Character fields longer than 255 keep the high byte in the decimals.
    if (c.Type == 'C')
      c.Length = uint8_t(B[at + 16]) | (uint8_t(B[at + 17]) << 8), c.Decimals = 0;
    // A field holds at least one byte: fields of none would make cells out
    // of nothing, any number of them for each byte of the records.
    if (c.Length < 1)
      Damaged();
    offset += c.Length;
    if (IsVisualFoxPro(version) && c.Type == '0') {
      // The null flags are no field of the user's.
      nullFlagsAt = c.Offset;
      nullFlagsLength = c.Length;
      continue;
    }
    c.Nullable = IsVisualFoxPro(version) && (uint8_t(B[at + 18]) & 0x02);
    TDataField f;
    // Made unique with the others' names once all are known.
    f.Name = DbfText(name, cp).trimmed();
    QString kind;
    f.DataType = DbfFieldType(c, kind);
    if (f.DataType == TFieldType::Bcd)
      f.Decimals = c.Decimals;
    f.SourcePosition = position;
    c.Unread = f.DataType == TFieldType::Other;
    if (c.Unread)
      unread << QStringLiteral("%1 (%2)").arg(f.Name, kind);
    cols.push_back(c);
    if (!c.Unread) {
      Out.Fields.append(f);
      names << f.Name;
      places << position;
    }
  }
  // Each field by a name of its own: a second "Nr" is "Nr1".
  names = UniqueColumnNames(names, places);
  for (qsizetype i = 0; i < Out.Fields.size(); ++i)
    Out.Fields[i].Name = names[i];
  // The descriptors end inside the header: a header that ends amid them
  // would make records of the ones after it.
  if (at < headerSize && B[at] != '\x0D' && B[at] != '\0')
    Damaged();
  // Some programs write a record size short of the columns' sum: the
  // records are of the columns' size (as readers that read column after
  // column take them), and a file cut short holds fewer of them. Only a
  // file that holds the declared records at the short size, and not at the
  // columns', has records the columns do not fit: its header is damaged.
  if (offset > recordSize) {
    const qint64 atHeaderSize = qint64(headerSize) + qint64(declared) * recordSize;
    const qint64 atColumnsSize = qint64(headerSize) + qint64(declared) * offset;
    if (declared > 0 && (B.size() == atHeaderSize || B.size() == atHeaderSize + 1) && B.size() < atColumnsSize)
      Damaged();
    recordSize = offset;
  }
  // A table without columns (as the attributes of shapes without any) holds
  // the records it declares; other bytes of that look are no table.
  if (cols.empty() && qint64(headerSize) + qint64(declared) * recordSize > B.size())
    Damaged();
  if (nullFlagsAt >= 0) {
    // Bits in the order of the columns: a varchar's length bit, then the
    // null bit of a column that may be null.
    int bit = 0;
    for (TDbfColumn& c : cols) {
      if (c.Type == 'V' || c.Type == 'Q')
        c.LengthBit = bit++;
      if (c.Nullable)
        c.NullBit = bit++;
    }
  }
  Out.UnreadColumns = unread;

  // Never trust the count beyond the bytes that are there: a file cut short
  // gives the records it holds.
  const qint64 fit = (B.size() - headerSize) / recordSize;
  const qint64 count = qMin<qint64>(declared, fit);
  Out.Incomplete = count < qint64(declared);
  // A table without columns still has its records; each costs its place.
  if (count * qMax<qint64>(1, qint64(cols.size())) > MaxCells)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
  // What the values cost at least in the record set, from their bytes: a
  // table that cannot fit is refused at once, not after it was read.
  RefuseBeyondRecordBytes(B, headerSize, recordSize, count, cols, cp);

  // The memo blocks the records name, those of deleted records and of
  // columns left out too: each memo ends where the next begins.
  const auto memoBlock = [&](qsizetype Record, const TDbfColumn& C) -> qint64 {
    const QByteArray raw = QByteArray::fromRawData(B.constData() + Record + C.Offset, C.Length);
    if (C.Length == 4)
      return TLittleEndianBytes(raw).U32(0);
    bool ok = false;
    const qint64 block = WrittenValue(raw).toLongLong(&ok);
    return ok ? block : (WrittenValue(raw).isEmpty() ? 0 : -1);
  };
  const auto pointsToMemo = [](const TDbfColumn& C) {
    return C.Type == 'M' || C.Type == 'G' || C.Type == 'P' || C.Type == 'W' ||
           (C.Type == 'B' && C.Length != 8);
  };
  std::vector<qint64> blocks;
  if (!Memo.isEmpty()) {
    for (qint64 r = 0; r < count; ++r)
      for (const TDbfColumn& c : cols)
        if (pointsToMemo(c)) {
          const qint64 block = memoBlock(headerSize + r * recordSize, c);
          if (block > 0)
            blocks.push_back(block);
        }
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  }
  const TMemoFile memo(Memo, MemoKindOf(version), std::move(blocks));
  // Records that share a memo share its text.
  struct TMemoCell
  {
    QString Text;
    uint8_t Fault;
  };
  std::map<qint64, TMemoCell> memoTexts;
  // The memos the memo file did not give whole, and why.
  qint64 faultyMemos = 0;
  uint8_t memoFaults = MemoWhole;
  // Values that are no value of their column's kind, by column.
  std::map<size_t, TUnreadValues> unreadValues;
  Out.ReserveBlockIndex(int(count));
  std::vector<QVariant> row;
  for (qint64 r = 0; r < count; ++r) {
    const qsizetype at = headerSize + r * recordSize;
    if (B[at] == '\x1A') {
      // The end mark before the declared records.
      Out.Incomplete = true;
      break;
    }
    if (B[at] == '*')
      continue; // deleted
    row.clear();
    const auto flagSet = [&](int Bit) {
      return Bit >= 0 && Bit < nullFlagsLength * 8 &&
             (uint8_t(B[at + nullFlagsAt + Bit / 8]) >> (Bit % 8)) & 1;
    };
    // A value as written, for a column of a kind it is no value of.
    const auto notRead = [&](size_t Column, const QByteArray& Written) {
      TUnreadValues& u = unreadValues[Column];
      if (u.Count++ == 0) {
        u.First = DbfText(Written, cp);
        u.Record = Out.RecordCount() + 1;
      }
      return QVariant(DbfText(Written, cp));
    };
    for (size_t i = 0; i < cols.size(); ++i) {
      const TDbfColumn& c = cols[i];
      if (c.Unread)
        continue;
      if (flagSet(c.NullBit)) {
        row.emplace_back();
        continue;
      }
      // The column's bytes where they stand, copied only where a value is
      // made of them.
      const QByteArray raw = QByteArray::fromRawData(B.constData() + at + c.Offset, c.Length);
      const bool written = c.Type == 'N' || c.Type == 'F' || c.Type == 'D' || c.Type == 'L';
      const QByteArray t = written ? WrittenValue(raw) : QByteArray();
      QVariant v;
      switch (c.Type) {
      case 'C': {
        qsizetype n = raw.size();
        while (n > 0 && (raw[n - 1] == ' ' || raw[n - 1] == '\0'))
          --n;
        if (n > 0)
          v = DbfText(QByteArray::fromRawData(raw.constData(), n), cp);
        break;
      }
      case 'V': {
        // A varchar shorter than its column has its length in the last byte.
        QByteArray s = raw;
        if (flagSet(c.LengthBit))
          s.truncate(qMin<int>(uint8_t(raw.back()), c.Length - 1));
        else if (c.LengthBit < 0)
          while (!s.isEmpty() && (s.endsWith(' ') || s.endsWith('\0')))
            s.chop(1);
        if (!s.isEmpty())
          v = DbfText(s, cp);
        break;
      }
      case 'N':
      case 'F':
        if (!t.isEmpty()) {
          v = DbfNumber(t, c.Decimals);
          if (!v.isValid())
            v = notRead(i, t);
        }
        break;
      case 'I': v = qint64(TLittleEndianBytes(raw).S32(0)); break;
      case 'Y': v = DbfCurrency(TLittleEndianBytes(raw).S64(0)); break;
      case 'B': {
        double d = 0;
        const uint64_t bits = TLittleEndianBytes(raw).U64(0);
        std::memcpy(&d, &bits, sizeof d);
        v = d;
        break;
      }
      case 'T': v = DbfDateTime(raw, 0); break;
      case 'D': {
        // Zeros are no date, as some programs write an empty one.
        if (t.isEmpty() || t.count('0') == t.size())
          break;
        const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
        v = d.isValid() ? QVariant(d) : notRead(i, t);
        break;
      }
      case 'L':
        if (t.isEmpty() || t == "?")
          break; // not yet given
        if (QByteArray("TtYyJj").contains(t[0]))
          v = true;
        else if (QByteArray("FfNn").contains(t[0]))
          v = false;
        else
          v = notRead(i, t);
        break;
      case 'M': {
        const qint64 block = memoBlock(at, c);
        if (block == 0)
          break;
        auto known = memoTexts.find(block);
        if (known == memoTexts.end()) {
          TMemoText m = block < 0 ? TMemoText{QByteArray(), MemoNoText} : memo.Read(block);
          while (!m.Text.isEmpty() && (m.Text.endsWith('\0') || m.Text.endsWith('\x1A')))
            m.Text.chop(1);
          known =
            memoTexts.emplace(block, TMemoCell{m.Text.isEmpty() ? QString() : DbfText(m.Text, cp), m.Fault})
              .first;
        }
        if (known->second.Fault != MemoWhole) {
          ++faultyMemos;
          memoFaults |= known->second.Fault;
        }
        if (!known->second.Text.isEmpty())
          v = known->second.Text;
        break;
      }
      default: break;
      }
      row.push_back(std::move(v));
    }
    Out.AppendRow(row);
    if (Progress && (r & 0x3FFF) == 0 && !Progress->Step(r, count))
      throw EAbort();
  }
  Out.First();

  if (!unreadValues.empty()) {
    // Column by column in the order of the fields.
    QStringList columns;
    int field = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
      if (cols[i].Unread)
        continue;
      const auto it = unreadValues.find(i);
      if (it != unreadValues.end())
        columns << FormatLangText(
          QStringLiteral("IDS_DQ_WERTESPALTE"),
          {Out.Fields[field].Name, it->second.Count, it->second.First, it->second.Record});
      ++field;
    }
    Out.Warnings << FormatLangText(QStringLiteral("IDS_DQ_UNLESBAREWERTE"),
                                   {columns.join(QStringLiteral("; "))});
  }
  if (faultyMemos > 0 && !MemoFile.isEmpty()) {
    // The memos are part of the records: the set is incomplete, and the
    // memo file, not the table, is what is named.
    QStringList why;
    if (memoFaults & MemoBeyondEnd)
      why << GetLangText(QStringLiteral("IDS_DQ_MEMO_JENSEITS"));
    if (memoFaults & MemoNoText)
      why << GetLangText(QStringLiteral("IDS_DQ_MEMO_KEINTEXT"));
    if (memoFaults & MemoOverlaps)
      why << GetLangText(QStringLiteral("IDS_DQ_MEMO_INEINANDER"));
    Out.Warnings << FormatLangText(QStringLiteral("IDS_DQ_MEMOSBESCHAEDIGT"),
                                   {QDir::toNativeSeparators(MemoFile), why.join(u' '), faultyMemos});
    if (!Out.Incomplete)
      Out.IncompleteNamed = true;
    Out.Incomplete = true;
  }
}

void ReadDbfFile(const QString& File, TDataSet& Out, TReadProgress* Progress)
{
  const QByteArray data =
    ReadFileForReading(File, MaxFileBytes, GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
  QByteArray memo;
  const QFileInfo fi(File);
  // The memo file sits beside it, named alike with .dbt, or .fpt for a
  // FoxPro table (any case). One that is missing, too large or cannot be
  // read leaves the memos empty, and the user is told; a folder, device or
  // pipe of that name is refused.
  const bool foxPro = !data.isEmpty() && MemoKindOf(uint8_t(data[0])) == TMemoKind::FoxPro;
  const QString memoName = fi.completeBaseName() + (foxPro ? QStringLiteral(".fpt") : QStringLiteral(".dbt"));
  const QDir dir = fi.absoluteDir();
  const QDir::Filters any = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
  QString memoPath = dir.filePath(memoName), why = GetLangText(QStringLiteral("IDS_DQ_FEHLT"));
  for (const QString& name : dir.entryList({memoName}, any)) {
    memoPath = dir.filePath(name);
    QString error;
    switch (platform::ReadRegularFile(memoPath, MaxFileBytes, memo, &error)) {
    case platform::ReadResult::NotAFile: throw Exception(NotAFileMessage(memoPath));
    case platform::ReadResult::Done: why.clear(); break;
    case platform::ReadResult::TooLarge:
      why = FormatLangText(QStringLiteral("IDS_INIZUGROSS"), {MaxFileBytes >> 20});
      break;
    default:
      why = error.isEmpty() ? GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")) : error;
      if (!why.endsWith(u'.'))
        why += u'.';
      break;
    }
    break;
  }
  // A memo file that was read is named with the memos it could not give.
  ReadDbf(data, memo, Out, Progress, why.isEmpty() ? memoPath : QString(), File);
  QStringList memoColumns;
  for (const TDataField& f : Out.Fields)
    if (f.DataType == TFieldType::Memo)
      memoColumns << f.Name;
  if (!why.isEmpty() && !memoColumns.isEmpty())
    Out.Warnings << FormatLangText(
      QStringLiteral("IDS_DQ_MEMODATEI"),
      {QDir::toNativeSeparators(memoPath), why, memoColumns.join(QStringLiteral(", "))});
}

} // namespace datasource
