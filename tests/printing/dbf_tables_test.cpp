// dBase and FoxPro tables as their programs show them: the letters of
// every language driver of the published dBase and FoxPro table (tables
// written by python3-dbf, its own table of drivers and Python's codecs the
// oracle), the DOS-era tables without a driver, a driver the program
// cannot read named when the table opens, a memo file that is missing or
// cannot be read, and the columns other programs write in their own way:
// names twice, comma decimals, numbers of 254 digits, times without a day.
// Each cell as the grid shows it and as a label merges it.
#include "DataSourceSupport.h"
#include "common/FakeServices.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/ColumnFormats.h"
#include "printing/DataSet.h"
#include "printing/DataSources.h"
#include "printing/SourceConnection.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <tuple>
#include <unistd.h>

namespace printing_dbf_tables_test_cases {

using namespace datasource;

namespace {

// Visual FoxPro's date and time: the Julian day and the milliseconds of the
// day, little-endian.
QByteArray FoxTime(int32_t Day, int32_t Ms)
{
  HandBytes H;
  H.Int(Day).Int(Ms);
  return H.B;
}

// Whether the program reads a code page here.
bool CanRead(int CodePage)
{
  try {
    AnsiToUnicode(QByteArrayLiteral("\x81\x40"), CodePage);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale British(QLocale::English, QLocale::UnitedKingdom);

class DbfTables : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
    QLocale::setDefault(German);
  }
  void TearDown() override { QLocale::setDefault(Saved); }
  QString Path(const QString& Name) const { return Dir.filePath(Name); }
  QString Write(const QString& Name, const QByteArray& Bytes)
  {
    WriteFile(Path(Name), Bytes);
    return Path(Name);
  }

  // The table through the connection, as the data-choice dialog opens it,
  // with the formats a new document gives its columns; what the user is
  // told lands in Warnings.
  TDataSet Open(const QString& File, int SortColumn = 0)
  {
    Warnings.clear();
    auto C = OpenSourceConnection(dskDBase5, File, QString(), nullptr,
                                  [this](const QString& Text) { Warnings << Text; });
    TDataSet D;
    C->Run(TQuerySpec{C->Tables().value(0), QString(), SortColumn}, D, nullptr);
    TColumnFormats{}.ApplyTo(D);
    return D;
  }
  // A column as the grid shows it.
  static QStringList Shown(const TDataSet& D, int Field)
  {
    QStringList L;
    for (int r = 0; r < D.RecordCount(); ++r)
      L << D.DisplayText(r, Field);
    return L;
  }
  // A column as a label merges it.
  static QStringList Merged(TDataSet& D, int Field)
  {
    QStringList L;
    for (D.First(); !D.Eof(); D.Next()) {
      TDBRecordValues V;
      D.CurrentValues(V);
      QString T;
      EXPECT_TRUE(V.FieldText(D.Fields[Field].Name, T));
      L << T;
    }
    return L;
  }
  void ExpectColumn(TDataSet& D, int Field, const QStringList& Texts)
  {
    EXPECT_EQ(Shown(D, Field), Texts);
    EXPECT_EQ(Merged(D, Field), Texts);
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
  QLocale Saved;
  QStringList Warnings;
};

// The code page Python's codec names.
int CodePageOfCodec(const QString& Codec)
{
  if (Codec.startsWith(QLatin1String("cp")))
    return Codec.mid(2).toInt();
  if (Codec == QLatin1String("utf8"))
    return 65001;
  const std::pair<const char*, int> Mac[] = {
    {"mac_roman", 10000}, {"mac_cyrillic", 10007}, {"mac_latin2", 10029}, {"mac_greek", 10006}};
  for (const auto& [Name, Cp] : Mac)
    if (Codec == QLatin1String(Name))
      return Cp;
  return -1;
}

// python3-dbf writes a table in each code page its driver table names
// (and in those of the drivers it lacks, from the published table of
// Visual FoxPro), with a word of that alphabet and every letter of the
// code page's upper half; its driver byte is then set to each driver that
// names the code page (0xF0: UTF-8, letters of many alphabets). Every
// driver names the code page Python's table gives it, and every table
// shows every letter, in the grid and on the label, without a note.
TEST_F(DbfTables, EveryLanguageDriverReadsTheLettersOfItsCodePage)
{
  const QString Script = QStringLiteral(R"(
import dbf, os, sys
sys.stdout.reconfigure(encoding='utf-8')
out = sys.argv[1]
drivers = {k: v[0] for k, v in dbf.code_pages.items() if v[0] and k != 0}
# In the published table of Visual FoxPro, not in python3-dbf's.
drivers.update({0x6C: 'cp863', 0x86: 'cp737', 0x87: 'cp852', 0x88: 'cp857', 0xCC: 'cp1257'})
words = {'cp866': 'Москва', 'cp1251': 'Москва', 'mac_cyrillic': 'Москва', 'cp852': 'Łódź', 'cp1250': 'Łódź',
         'mac_latin2': 'Łódź', 'cp737': 'Αθήνα', 'cp1253': 'Αθήνα', 'mac_greek': 'Αθήνα', 'cp857': 'İzmir',
         'cp1254': 'İzmir', 'cp932': '東京都', 'cp936': '北京市', 'cp949': '서울', 'cp950': '臺北市',
         'cp874': 'กรุงเทพ', 'cp1255': 'ירושלים', 'cp1256': 'القاهرة', 'cp1257': 'Rīga', 'cp861': 'Reykjavík',
         'cp865': 'Tromsø', 'cp863': 'Québec', 'cp860': 'São Paulo'}
for ldid, codec in sorted(drivers.items()):
    if codec in ('cp932', 'cp936', 'cp949', 'cp950'):
        letters = ''
    elif codec == 'utf8':
        letters = 'Grüße Łódź Москва Αθήνα 東京都 서울 ירושלים القاهرة กรุงเทพ.'
    else:
        # Closed by a full stop: python3-dbf strips what counts as a blank.
        letters = ''.join(ch for ch in (bytes([b]).decode(codec, 'ignore') for b in range(0x80, 0x100))
                          if ch and ch.encode(codec) and ch.isprintable() and not ch.isspace()) + '.'
    word = words.get(codec, 'Grüße')
    name = os.path.join(out, 'ld%02x.dbf' % ldid)
    try:
        t = dbf.Table(name, 'wort C(20); zeichen C(200)', dbf_type='db3', codepage=codec)
        row = (word, letters)
    except dbf.DbfError:
        # A code page python3-dbf does not write: its bytes through cp437,
        # which holds every byte.
        t = dbf.Table(name, 'wort C(20); zeichen C(200)', dbf_type='db3', codepage='cp437')
        row = tuple(v.encode(codec).decode('cp437') for v in (word, letters))
    t.open(dbf.READ_WRITE)
    t.append(row)
    t.close()
    with open(name, 'r+b') as f:
        f.seek(29)
        f.write(bytes([ldid]))
    print('%d\t%s\t%s\t%s' % (ldid, codec, word, letters))
)");
  QString Out;
  ASSERT_TRUE(RunPython(Script, {Dir.path()}, &Out)) << Out.toStdString();
  const QStringList Lines = Out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GE(Lines.size(), 60);
  for (const QString& Line : Lines) {
    const QStringList Parts = Line.split(u'\t');
    ASSERT_EQ(Parts.size(), 4) << Line.toStdString();
    const int Driver = Parts[0].toInt();
    const int Cp = CodePageOfCodec(Parts[1]);
    SCOPED_TRACE(
      QStringLiteral("driver 0x%1 %2").arg(Driver, 2, 16, QLatin1Char('0')).arg(Parts[1]).toStdString());
    EXPECT_EQ(DbfCodePage(uint8_t(Driver)), Cp);
    // Every code page a driver names is read: DOS, Windows, Macintosh,
    // Thai, Hebrew, Arabic, East Asian, UTF-8.
    ASSERT_TRUE(Cp == 65001 || CanRead(Cp));
    TDataSet D = Open(Path(QStringLiteral("ld%1.dbf").arg(Driver, 2, 16, QLatin1Char('0'))));
    ASSERT_EQ(D.RecordCount(), 1);
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'\n').toStdString();
    ExpectColumn(D, 0, {Parts[2]});
    ExpectColumn(D, 1, {Parts[3].isEmpty() ? QString() : Parts[3]});
  }
}

// The DOS code pages of Poland and Czechoslovakia that Python has no codec
// for, byte by byte from their published tables.
TEST_F(DbfTables, MazoviaAndKamenickyTables)
{
  const struct
  {
    uint8_t Driver;
    QByteArray Bytes;
    QString Text;
  } Cases[] = {
    {0x69,
     "\x9C\xA2"
     "d\xA6",
     QStringLiteral("Łódź")},
    {0x69, "\x98wi\x91tokrzyskie \x8F\xA7", QStringLiteral("Świętokrzyskie Ąż")},
    {0x68, "\x92lu\x9Fou\x87k\x98 k\x96\xA4", QStringLiteral("Žluťoučký kůň")},
    {0x68,
     "\x8A"
     "adov\x8D \x9C\x85\x9B",
     QStringLiteral("Ĺadovĺ ĽĎŠ")},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text.toStdString());
    TDataSet D =
      Open(Write(QStringLiteral("ost.dbf"), HandTable(0x03, C.Driver, {{"ORT", 'C', 20}}, {{C.Bytes}})));
    EXPECT_TRUE(Warnings.isEmpty());
    ExpectColumn(D, 0, {C.Text});
  }
}

// A table without a language driver is read in the code page its kind was
// written in on the system's language: the DOS-era kinds (FoxPro 2, dBase
// III and IV) in its DOS code page, Visual FoxPro in its Windows code page.
TEST_F(DbfTables, TablesWithoutADriverReadByTheirKind)
{
  const struct
  {
    const char* System;
    uint8_t Version;
    QByteArray Bytes;
    QString Text;
  } Cases[] = {
    {"de_DE.UTF-8", 0xF5,
     "Gr\x81\xE1"
     "e M\x81ller",
     QStringLiteral("Grüße Müller")},
    {"de_DE.UTF-8", 0x03,
     "Gr\x81\xE1"
     "e",
     QStringLiteral("Grüße")},
    {"de_DE.UTF-8", 0x83, "\x8E\x99\x9A", QStringLiteral("ÄÖÜ")},
    {"de_DE.UTF-8", 0x8B,
     "Stra\xE1"
     "e",
     QStringLiteral("Straße")},
    {"de_DE.UTF-8", 0x30,
     "Gr\xFC\xDF"
     "e",
     QStringLiteral("Grüße")},
    {"ru_RU.UTF-8", 0xF5, "\x8C\xAE\xE1\xAA\xA2\xA0", QStringLiteral("Москва")},
    {"ru_RU.UTF-8", 0x30, "\xCC\xEE\xF1\xEA\xE2\xE0", QStringLiteral("Москва")},
    {"pl_PL.UTF-8", 0x03,
     "\x9D\xA2"
     "d\xAB",
     QStringLiteral("Łódź")},
    {"C", 0x03,
     "Gr\x81\xE1"
     "e",
     QStringLiteral("Grüße")},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(QStringLiteral("%1 0x%2").arg(QLatin1String(C.System)).arg(C.Version, 2, 16).toStdString());
    const EnvScope System("LC_ALL", QLatin1String(C.System));
    TDataSet D =
      Open(Write(QStringLiteral("alt.dbf"), HandTable(C.Version, 0x00, {{"ORT", 'C', 20}}, {{C.Bytes}})));
    EXPECT_TRUE(Warnings.isEmpty());
    ExpectColumn(D, 0, {C.Text});
  }
}

// A driver byte that is in no table is named when the table opens, in the
// user's language; the table is read as one without a driver.
TEST_F(DbfTables, AnUnknownDriverIsNamedWhenTheTableOpens)
{
  const EnvScope System("LC_ALL", QStringLiteral("de_DE.UTF-8"));
  const QString File = Write(QStringLiteral("fremd.dbf"), HandTable(0x03, 0xF1, {{"ORT", 'C', 20}},
                                                                    {{"Gr\x81\xE1"
                                                                      "e"}}));
  TDataSet D = Open(File);
  ExpectColumn(D, 0, {QStringLiteral("Grüße")});
  EXPECT_EQ(Warnings,
            QStringList({"Die Tabelle nennt den Sprachtreiber 0xF1, dessen Zeichen das Programm nicht "
                         "lesen kann. Ihre Texte werden in der Codepage 850 gelesen; Buchstaben außer A "
                         "bis Z können falsch erscheinen."}));
  Localizer().SetLanguage(1);
  Open(File);
  Localizer().SetLanguage(0);
  EXPECT_EQ(Warnings,
            QStringList({"The table names the language driver 0xF1, whose characters the program cannot "
                         "read. Its texts are read in code page 850; letters other than A to Z may "
                         "appear wrong."}));
}

// Columns as other programs write them: a name twice (in any case), a
// comma for the decimal point, a number of 254 digits in an N(255,255)
// column, Visual FoxPro's time without a day, the midnight of that day
// (a day as any other) and the last millisecond of a day rounded up to the
// next day's midnight.
TEST_F(DbfTables, ColumnsOtherProgramsWriteTheirOwnWay)
{
  const QByteArray Digits = QByteArray("1234567890").repeated(26).left(254);
  const int32_t Christmas = int32_t(QDate(2020, 12, 24).toJulianDay());
  const int32_t NoDay = int32_t(QDate(1899, 12, 30).toJulianDay());
  const QByteArray File = HandTable(0x30, 0x03,
                                    {{"Point_ID", 'C', 8},
                                     {"POINT_ID", 'N', 4},
                                     {"Point_ID", 'N', 4},
                                     {"BETRAG", 'N', 8, 2},
                                     {"LANG", 'N', 255, 255},
                                     {"ZEIT", 'T', 8}},
                                    {{"A1", "1", "2", "12,50", Digits, FoxTime(Christmas, 86400000)},
                                     {"B2", "3", "4", "3.5", "", FoxTime(NoDay, (13 * 60 + 35) * 60000)},
                                     {"C3", "", "", "-0,05", "", FoxTime(0, 0)},
                                     {"D4", "", "", "7", "", FoxTime(0, 8 * 3600000)},
                                     {"E5", "", "", "1", "", FoxTime(NoDay, 0)}});
  for (const QLocale& L : {German, British}) {
    SCOPED_TRACE(L.name().toStdString());
    QLocale::setDefault(L);
    TDataSet D = Open(Write(QStringLiteral("punkte.dbf"), File));
    QStringList Names;
    for (const TDataField& F : D.Fields)
      Names << F.Name;
    EXPECT_EQ(Names, QStringList({"Point_ID", "POINT_ID1", "Point_ID2", "BETRAG", "LANG", "ZEIT"}));
    ExpectColumn(D, 2, {"2", "4", "", "", ""});
    const bool Comma = L == German;
    ExpectColumn(D, 3,
                 Comma ? QStringList{"12,50", "3,50", "-0,05", "7,00", "1,00"}
                       : QStringList{"12.50", "3.50", "-0.05", "7.00", "1.00"});
    ExpectColumn(D, 4, {QString::fromLatin1(Digits), "", "", "", ""});
    ExpectColumn(
      D, 5,
      {Comma ? "25.12.2020" : "25/12/2020", "13:35:00", "", "08:00:00", Comma ? "30.12.1899" : "30/12/1899"});
    EXPECT_TRUE(Warnings.isEmpty());
  }
}

// A dBase 7 or dBase II table is named by its file and its version, with
// what the user can do; a header that ends amid its column descriptors is
// damaged (its descriptors are no records).
TEST_F(DbfTables, UnreadableVersionsAndHeadersSaySo)
{
  // dBase II: the record count, date and record size, then descriptors of
  // 16 bytes from byte 8 on, a header of 521 bytes.
  HandBytes Two;
  Two.Byte(0x02).Byte(2).Byte(0).Byte(12).Byte(24).Byte(86).Byte(16).Byte(0);
  for (const auto& [Name, Type, Length] : {std::tuple("NAME", 'C', 10), std::tuple("NR", 'N', 5)}) {
    QByteArray N(Name);
    N.resize(11, '\0');
    Two.Raw(N).Byte(uint8_t(Type)).Byte(uint8_t(Length)).Byte(0).Byte(0).Byte(0);
  }
  Two.Byte(0x0D);
  Two.B.resize(521, '\0');
  Two.Raw(" Ida          1 Otto         2\x1A");
  const struct
  {
    const char* File;
    QByteArray Bytes;
    const char* Version;
  } Cases[] = {
    {"sieben.dbf", HandTable(0x04, 0x57, {{"NAME", 'C', 10}}, {{"Ida"}}), "dBase 7"},
    {"sieben-memo.dbf", HandTable(0x8C, 0x57, {{"NAME", 'C', 10}}, {{"Ida"}}), "dBase 7"},
    {"zwei.dbf", Two.B, "dBase II"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File);
    const QString File = Write(QString::fromLatin1(C.File), C.Bytes);
    const auto Message = [&] {
      try {
        TDataSet D = Open(File);
        ADD_FAILURE() << "read " << D.RecordCount() << " records";
      } catch (const Exception& E) {
        return E.Message();
      }
      return QString();
    };
    EXPECT_EQ(Message(),
              QStringLiteral("Die Datei %1 ist eine Tabelle von %2. Tabellen dieser Version kann das "
                             "Programm nicht lesen. Speichern Sie die Tabelle in dem Programm, mit "
                             "dem sie angelegt wurde, als dBase III oder dBase IV (oder als "
                             "Textdatei) und wählen Sie dann diese Datei.")
                .arg(File, QString::fromLatin1(C.Version)));
    Localizer().SetLanguage(1);
    EXPECT_EQ(Message(),
              QStringLiteral("The file %1 is a %2 table. The program cannot read tables of this "
                             "version. Save the table as dBase III or dBase IV (or as a text file) "
                             "in the program that made it, then choose that file.")
                .arg(File, QString::fromLatin1(C.Version)));
    Localizer().SetLanguage(0);
  }
  QByteArray Short =
    HandTable(0x03, 0x57, {{"NAME", 'C', 10}, {"ORT", 'C', 10}, {"PLZ", 'C', 5}}, {{"Ida", "Ulm", "89073"}});
  // The header says it ends after the first descriptor.
  Short[8] = char(32 + 32 + 1);
  Short[9] = 0;
  TDataSet D;
  try {
    ReadDbf(Short, QByteArray(), D);
    ADD_FAILURE() << "read " << D.RecordCount() << " records";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
  }
}

// A memo file that is missing, too large or cannot be read is named when
// the table opens; the table is read with its memos empty.
TEST_F(DbfTables, AMemoFileThatCannotBeReadIsNamed)
{
  const QString Script = QStringLiteral(R"(
import dbf, sys
for name, kind in ((sys.argv[1], 'db3'), (sys.argv[2], 'fp')):
    t = dbf.Table(name, 'name C(10); notiz M; info M', dbf_type=kind, codepage='cp1252')
    t.open(dbf.READ_WRITE)
    t.append(('Ida', 'Grüße an Ida', 'x'))
    t.append(('Otto', 'Notiz', ''))
    t.close()
)");
  QString Out;
  ASSERT_TRUE(RunPython(Script, {Path(QStringLiteral("kunden.dbf")), Path(QStringLiteral("fox.dbf"))}, &Out))
    << Out.toStdString();
  const QString Dbt = Path(QStringLiteral("kunden.dbt")), Fpt = Path(QStringLiteral("fox.fpt"));
  ASSERT_TRUE(QFile::exists(Dbt) && QFile::exists(Fpt));
  TDataSet D = Open(Path(QStringLiteral("kunden.dbf")));
  ExpectColumn(D, 1, {"Grüße an Ida", "Notiz"});
  EXPECT_TRUE(Warnings.isEmpty());

  const auto Expected = [](const QString& Memo, const QString& Why) {
    return QStringList({"Die Memodatei " + QDir::toNativeSeparators(Memo) + " kann nicht gelesen werden: " +
                        Why + " Die Memos der Spalten NOTIZ, INFO bleiben leer."});
  };
  ASSERT_TRUE(QFile::remove(Dbt));
  D = Open(Path(QStringLiteral("kunden.dbf")));
  ExpectColumn(D, 0, {"Ida", "Otto"});
  ExpectColumn(D, 1, {"", ""});
  EXPECT_EQ(Warnings, Expected(Dbt, "Die Datei wurde nicht gefunden."));
  Localizer().SetLanguage(1);
  Open(Path(QStringLiteral("kunden.dbf")));
  Localizer().SetLanguage(0);
  EXPECT_EQ(Warnings,
            QStringList({"The memo file " + QDir::toNativeSeparators(Dbt) +
                         " cannot be read: The file was not found. The memos of the columns NOTIZ, INFO "
                         "stay empty."}));

  ASSERT_TRUE(QFile::remove(Fpt));
  D = Open(Path(QStringLiteral("fox.dbf")));
  ExpectColumn(D, 0, {"Ida", "Otto"});
  EXPECT_EQ(Warnings, Expected(Fpt, "Die Datei wurde nicht gefunden."));

  // Beyond what a memo file may hold (a sparse file: nothing is written).
  {
    QFile Big(Dbt);
    ASSERT_TRUE(Big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(Big.resize(MaxFileBytes + 1));
  }
  D = Open(Path(QStringLiteral("kunden.dbf")));
  ExpectColumn(D, 1, {"", ""});
  EXPECT_EQ(Warnings, Expected(Dbt, "Die Datei ist größer als 1024 MB."));
  // One the user may not read (root reads every file).
  if (::geteuid() != 0) {
    WriteFile(Dbt, QByteArray(1024, '\0'));
    ASSERT_TRUE(QFile::setPermissions(Dbt, QFileDevice::WriteOwner));
    D = Open(Path(QStringLiteral("kunden.dbf")));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith("Die Memodatei " + QDir::toNativeSeparators(Dbt) +
                                       " kann nicht gelesen werden: "))
      << Warnings[0].toStdString();
  }
  // A table without memo columns needs no memo file.
  Write(QStringLiteral("ohne.dbf"), HandTable(0x83, 0x57, {{"NAME", 'C', 10}}, {{"Ida"}}));
  Open(Path(QStringLiteral("ohne.dbf")));
  EXPECT_TRUE(Warnings.isEmpty());
}

// The place of a column's value in a record (after the deletion flag), by
// the column descriptors.
int ColumnOffset(const QByteArray& Dbf, const QByteArray& Name)
{
  int Offset = 1;
  for (qsizetype At = 32; At + 32 <= Dbf.size() && Dbf[At] != '\x0D'; At += 32) {
    if (Dbf.mid(At, 11).split('\0').value(0) == Name)
      return Offset;
    Offset += uint8_t(Dbf[At + 16]);
  }
  return -1;
}

// Where record R starts, by the header.
qsizetype RecordAt(const QByteArray& Dbf, int R)
{
  const int Header = uint8_t(Dbf[8]) | (uint8_t(Dbf[9]) << 8);
  const int Size = uint8_t(Dbf[10]) | (uint8_t(Dbf[11]) << 8);
  return Header + qsizetype(R) * Size;
}

// python3-dbf writes a dBase III table with its .dbt and two Visual FoxPro
// tables with their .fpt (blocks of 64 and of 512 bytes), 30 records each
// with a memo of its own, several blocks long some of them. Damaged as
// memo files get damaged, each keeps all its records; what the memo file
// still holds is read (up to where it was cut, up to where the next memo
// begins), the rest stays empty, and the memo file is named with the reason
// and the count of memos it did not give whole; the set is incomplete, the
// table itself is not named as damaged.
TEST_F(DbfTables, DamagedMemoFilesKeepTheirRecordsAndAreNamed)
{
  const QString Script = QStringLiteral(R"(
import dbf, os, sys
sys.stdout.reconfigure(encoding='utf-8')
texts = ['Notiz %d' % i + ': Grüße aus Köln.' * ((i * 37) % 70) for i in range(30)]
for name, kind, size in (('kunden', 'db3', 512), ('fox', 'vfp', 64), ('fox512', 'vfp', 512)):
    t = dbf.Table(os.path.join(sys.argv[1], name + '.dbf'), 'name C(10); notiz M', dbf_type=kind,
                  codepage='cp1252', memo_size=size)
    t.open(dbf.READ_WRITE)
    for i, x in enumerate(texts):
        t.append(('K%02d' % i, x))
    t.close()
for x in texts:
    print(x)
)");
  QString Out;
  ASSERT_TRUE(RunPython(Script, {Dir.path()}, &Out)) << Out.toStdString();
  const QStringList Texts = Out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(Texts.size(), 30);
  const QString Dbt = Path(QStringLiteral("kunden.dbt")), Fpt = Path(QStringLiteral("fox.fpt")),
                Fpt512 = Path(QStringLiteral("fox512.fpt"));
  const QByteArray Memos[] = {ReadFile(Dbt), ReadFile(Fpt), ReadFile(Fpt512)};
  // Where each text stands in each memo file.
  const auto StartOf = [&](const QByteArray& Memo, int I) {
    return Memo.indexOf(UnicodeToAnsi(Texts[I], 1252));
  };
  for (const QByteArray& Memo : Memos)
    for (int I = 0; I < 30; ++I)
      ASSERT_GT(StartOf(Memo, I), 0) << I;
  const QByteArray Tables[] = {ReadFile(Path(QStringLiteral("kunden.dbf"))),
                               ReadFile(Path(QStringLiteral("fox.dbf"))),
                               ReadFile(Path(QStringLiteral("fox512.dbf")))};

  const QString Beyond = GetLangText(QStringLiteral("IDS_DQ_MEMO_JENSEITS"));
  const QString NoText = GetLangText(QStringLiteral("IDS_DQ_MEMO_KEINTEXT"));
  const QString Overlap = GetLangText(QStringLiteral("IDS_DQ_MEMO_INEINANDER"));
  // The texts up to record Cut whole, of record Cut its first five letters,
  // the others none.
  QStringList CutTexts = Texts.mid(0, 20);
  CutTexts << Texts[20].left(5) << QStringList(9, QString());
  QStringList ThirdEmpty = Texts, SixthEmpty = Texts;
  ThirdEmpty[3].clear();
  SixthEmpty[5].clear();
  const struct
  {
    const char* What;
    int Table; // 0 dBase III, 1 Visual FoxPro, 2 the same with blocks of 512
    std::function<void(QByteArray& Dbf, QByteArray& Memo)> Damage;
    QStringList Shown;
    QString Why; // empty: the memo file is whole
    int Affected;
  } Cases[] = {
    {"a .dbt cut short", 0, [&](QByteArray&, QByteArray& M) { M.truncate(StartOf(M, 20) + 5); }, CutTexts,
     Beyond, 10},
    {"an .fpt cut short", 1, [&](QByteArray&, QByteArray& M) { M.truncate(StartOf(M, 20) + 5); }, CutTexts,
     Beyond, 10},
    {"a memo block past the .dbt's end", 0,
     [&](QByteArray& D, QByteArray&) {
       D.replace(RecordAt(D, 3) + ColumnOffset(D, "NOTIZ"), 10, QByteArray("99999").rightJustified(10));
     },
     ThirdEmpty, Beyond, 1},
    {"a memo block past the .fpt's end", 1,
     [&](QByteArray& D, QByteArray&) {
       D.replace(RecordAt(D, 3) + ColumnOffset(D, "NOTIZ"), 4, QByteArray("\xA0\x86\x01\x00", 4));
     },
     ThirdEmpty, Beyond, 1},
    {"a block of a picture", 1,
     [&](QByteArray&, QByteArray& M) { M.replace(StartOf(M, 5) - 8, 4, QByteArray(4, '\0')); }, SixthEmpty,
     NoText, 1},
    {"an .fpt header without its block size of 512", 2, [&](QByteArray&, QByteArray& M) { M[6] = M[7] = 0; },
     Texts, QString(), 0},
    {"lengths of 4 GB", 1,
     [&](QByteArray&, QByteArray& M) {
       for (int I = 0; I < 30; ++I)
         M.replace(StartOf(M, I) - 4, 4, QByteArray(4, '\xFF'));
     },
     Texts, Beyond + u' ' + Overlap, 30},
    {"memos without their end marks", 0,
     [&](QByteArray&, QByteArray& M) {
       for (int I = 0; I < 30; ++I)
         M.replace(StartOf(M, I) + UnicodeToAnsi(Texts[I], 1252).size(), 2, QByteArray(2, '\0'));
     },
     Texts, Overlap, 29},
  };
  const QString Names[] = {QStringLiteral("kunden"), QStringLiteral("fox"), QStringLiteral("fox512")};
  const QString MemoPaths[] = {Dbt, Fpt, Fpt512};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    QByteArray Dbf = Tables[C.Table], Memo = Memos[C.Table];
    C.Damage(Dbf, Memo);
    const QString File = Write(Names[C.Table] + QStringLiteral(".dbf"), Dbf);
    WriteFile(MemoPaths[C.Table], Memo);
    TDataSet D = Open(File);
    ExpectColumn(D, 0, [] {
      QStringList L;
      for (int I = 0; I < 30; ++I)
        L << QStringLiteral("K%1").arg(I, 2, 10, QLatin1Char('0'));
      return L;
    }());
    ExpectColumn(D, 1, C.Shown);
    EXPECT_EQ(D.Incomplete, !C.Why.isEmpty());
    if (C.Why.isEmpty())
      EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'\n').toStdString();
    else
      EXPECT_EQ(Warnings, QStringList({"Die Memodatei " + QDir::toNativeSeparators(MemoPaths[C.Table]) +
                                       " ist beschädigt oder unvollständig: " + C.Why +
                                       " Memos, die leer bleiben oder nur zum Teil gelesen wurden: " +
                                       QString::number(C.Affected) + "."}));
    WriteFile(File, Tables[C.Table]);
    WriteFile(MemoPaths[C.Table], Memos[C.Table]);
  }

  // Sorted, the records keep their memos; in English.
  QByteArray Cut = Memos[0];
  Cut.truncate(StartOf(Cut, 20) + 5);
  WriteFile(Dbt, Cut);
  Localizer().SetLanguage(1);
  TDataSet D = Open(Path(QStringLiteral("kunden.dbf")), -1);
  Localizer().SetLanguage(0);
  QStringList Reversed;
  for (const QString& T : CutTexts)
    Reversed.prepend(T);
  EXPECT_EQ(Shown(D, 1), Reversed);
  EXPECT_EQ(Warnings,
            QStringList({"The memo file " + QDir::toNativeSeparators(Dbt) +
                         " is damaged or incomplete: Memos lie wholly or partly beyond the end of the "
                         "file. Memos that stay empty or were read only in part: 10."}));
}

// Numbers padded with NUL bytes read as padded with blanks (a real table
// of a public reader's tests holds "1234." and NULs); values that still are
// no number, date or yes/no value of their column keep their text and are
// named when the table opens, with their count and the first of them.
TEST_F(DbfTables, NulPaddingReadsAsBlanksAndUnreadableValuesAreNamed)
{
  const QByteArray File =
    HandTable(0x03, 0x57, {{"BETRAG", 'N', 10, 2}, {"MENGE", 'N', 10}, {"DATUM", 'D', 8}, {"OK", 'L', 1}},
              {{QByteArray("12.50\0\0\0\0\0", 10), QByteArray("\0\0\0 123\0\0\0\0", 10), "20230101", "T"},
               {QByteArray("7\0\0\0\0\0\0\0\0\0", 10), QByteArray("1234.  \0\0\0", 10),
                QByteArray("\0\0\0\0\0\0\0\0", 8), QByteArray(1, '\0')},
               {"1.234,56", "*****", "20230230", "X"},
               {"", "**********", "00000000", "?"},
               {"-0.5", "", "20240229", "F"}});
  for (const QLocale& L : {German, British}) {
    SCOPED_TRACE(L.name().toStdString());
    QLocale::setDefault(L);
    Localizer().SetLanguage(L == German ? 0 : 1);
    TDataSet D = Open(Write(QStringLiteral("werte.dbf"), File));
    Localizer().SetLanguage(0);
    const bool Comma = L == German;
    // The text "1.234,56" is a number of a German user's: the column's
    // format takes it.
    ExpectColumn(D, 0,
                 Comma ? QStringList{"12,50", "7,00", "1234,56", "", "-0,50"}
                       : QStringList{"12.50", "7.00", "1.234,56", "", "-0.50"});
    ExpectColumn(D, 1, {"123", "1234", "*****", "**********", ""});
    ExpectColumn(D, 2,
                 Comma ? QStringList{"01.01.2023", "", "20230230", "", "29.02.2024"}
                       : QStringList{"01/01/2023", "", "20230230", "", "29/02/2024"});
    ExpectColumn(D, 3, {"True", "", "X", "", "False"});
    EXPECT_EQ(
      Warnings,
      QStringList({Comma ? "Diese Spalten enthalten Werte, die das Programm nicht als Zahl, Datum oder "
                           "Ja/Nein-Wert ihrer Spalte lesen kann; sie werden als Text übernommen: BETRAG "
                           "(Werte: 1; der erste, "
                           "„1.234,56“, in Datensatz 3); MENGE (Werte: 2; der erste, „*****“, in "
                           "Datensatz 3); DATUM (Werte: 1; der erste, „20230230“, in Datensatz 3); OK "
                           "(Werte: 1; der erste, „X“, in Datensatz 3)"
                         : "These columns hold values that the program cannot read as numbers, dates or "
                           "yes/no values of their column; they are kept as text: BETRAG (values: 1; "
                           "the first, “1.234,56”, in record 3); MENGE (values: 2; the first, “*****”, in "
                           "record 3); DATUM (values: 1; "
                           "the first, “20230230”, in record 3); OK (values: 1; the first, “X”, in "
                           "record 3)"}));
  }
  // A public reader's test table: "1234." followed by blanks and NULs.
  TDataSet D = Open(QStringLiteral(QUIRA_TEST_DATA "/dbf/dbasers_contain_null_padded_numeric.dbf"));
  ExpectColumn(D, 0, {"1234"});
  EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'\n').toStdString();
}

// Tables other programs write and other readers open: a record size in the
// header one byte short of its columns (a public reader's test table of six
// records, one deleted), a table without columns, the column list ended by
// a zero instead of its mark followed by spare bytes (32 after a dBase III
// list, Visual FoxPro's 263 bytes of its database's name), and UTF-8 text
// (language driver 0xF0, as python3-dbf writes it and a public reader's
// Cyrillic test table has it).
TEST_F(DbfTables, TablesOtherReadersOpen)
{
  const QString Data = QStringLiteral(QUIRA_TEST_DATA "/dbf/");
  const auto Names = [](const TDataSet& D) {
    QStringList L;
    for (const TDataField& F : D.Fields)
      L << F.Name;
    return L;
  };
  {
    TDataSet D = Open(Data + "dbasers_stations_with_deleted.dbf");
    EXPECT_EQ(Names(D), QStringList({"name", "marker-col", "marker-sym", "line"}));
    ExpectColumn(
      D, 0, {"Franconia-Springfield", "Federal Center SW", "Judiciary Sq", "Capitol South", "Metro Center"});
    ExpectColumn(D, 1, {"#0000ff", "#0000ff", "#ff0000", "#0000ff", "#ff0000"});
    ExpectColumn(D, 3, {"blue", "blue", "red", "blue", "red"});
    EXPECT_FALSE(D.Incomplete);
    EXPECT_TRUE(Warnings.isEmpty());
  }
  {
    TDataSet D = Open(Data + "infused_polygon.dbf");
    EXPECT_EQ(D.FieldCount(), 0);
    EXPECT_EQ(D.RecordCount(), 1);
    EXPECT_FALSE(D.Incomplete);
    EXPECT_TRUE(Warnings.isEmpty());
  }
  {
    TDataSet D = Open(Data + "infused_dbase_03_cyrillic.dbf");
    EXPECT_EQ(Names(D), QStringList({"ШАР", "ПЛОЩА"}));
    ExpectColumn(D, 0, {"Номер", "Культ"});
    ExpectColumn(D, 1, {"36,30", "99,99"});
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(u'\n').toStdString();
  }

  // A dBase III list ended by a zero, 32 spare bytes after it.
  QByteArray Three =
    HandTable(0x03, 0x57, {{"NAME", 'C', 10}, {"ORT", 'C', 10}}, {{"Ida", "Ulm"}, {"Otto", "K\xF6ln"}});
  const int Header = 32 + 2 * 32 + 1;
  Three[Header - 1] = '\0';
  Three.insert(Header, QByteArray(32, '\0'));
  Three[8] = char(Header + 32);
  // Visual FoxPro's, from python3-dbf, its mark made a zero.
  const QString Script = QStringLiteral(R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'name C(10); ort C(10)', dbf_type='vfp', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append(('Ida', 'Ulm'))
t.append(('Otto', 'Köln'))
t.close()
)");
  QString Out;
  ASSERT_TRUE(RunPython(Script, {Path(QStringLiteral("fox.dbf"))}, &Out)) << Out.toStdString();
  QByteArray Fox = ReadFile(Path(QStringLiteral("fox.dbf")));
  ASSERT_EQ(uint8_t(Fox[8]) | (uint8_t(Fox[9]) << 8), 32 + 2 * 32 + 1 + 263);
  ASSERT_EQ(Fox[32 + 2 * 32], '\x0D');
  Fox[32 + 2 * 32] = '\0';
  for (const QByteArray& Table : {Three, Fox}) {
    TDataSet D = Open(Write(QStringLiteral("null.dbf"), Table));
    EXPECT_EQ(Names(D), QStringList({"NAME", "ORT"}));
    ExpectColumn(D, 0, {"Ida", "Otto"});
    ExpectColumn(D, 1, {"Ulm", "Köln"});
    EXPECT_TRUE(Warnings.isEmpty());
  }
}

// A record size in the header short of the columns' sum, and a file cut
// short: each alone is read, and so are both together (the records the file
// holds, of the columns' size, the set incomplete). Only a file that holds
// the declared records at the short size, and not at the columns', is
// damaged.
TEST_F(DbfTables, AShortRecordSizeInAFileCutShortKeepsTheRecordsItHolds)
{
  const QList<DbfColumn> Columns{{"NAME", 'C', 10}, {"ORT", 'C', 10}};
  const QByteArray Whole = HandTable(0x03, 0x57, Columns, {{"Ida", "Ulm"}, {"Otto", "Bonn"}, {"Eva", "Trier"}});
  const int Header = 32 + 2 * 32 + 1, Size = 21;
  QByteArray ShortSize = Whole;
  ShortSize[10] = char(Size - 1);
  const QByteArray CutShort = Whole.left(Header + Size + Size / 2);
  QByteArray Both = ShortSize.left(Header + Size + Size / 2);
  const struct
  {
    const char* Name;
    QByteArray Bytes;
    QStringList Names;
    bool Incomplete;
  } Cases[] = {
    {"short record size", ShortSize, {"Ida", "Otto", "Eva"}, false},
    {"cut short", CutShort, {"Ida"}, true},
    {"both", Both, {"Ida"}, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TDataSet D;
    ASSERT_NO_THROW(ReadDbf(C.Bytes, QByteArray(), D));
    QStringList Names;
    for (int r = 0; r < D.RecordCount(); ++r)
      Names << D.Cell(r, 0).toString();
    EXPECT_EQ(Names, C.Names);
    EXPECT_EQ(D.Incomplete, C.Incomplete);
  }
  // The declared records at the short size, exactly: the columns do not
  // fit the records the file holds.
  QByteArray Laid = ShortSize.left(Header + 3 * (Size - 1));
  TDataSet D;
  EXPECT_THROW(ReadDbf(Laid, QByteArray(), D), Exception);
}

// A table whose values cannot fit what a record set may take is refused
// with the reason before a record is made (the reader's progress, told of
// each 16,384th record from the first on, never hears of one); the same
// table within the bound reads whole.
TEST_F(DbfTables, ATableBeyondTheRecordSetsBoundIsRefusedBeforeItsRecords)
{
  class TCount : public TReadProgress
  {
  public:
    bool Step(qint64, qint64) override
    {
      ++Steps;
      return true;
    }
    int Steps = 0;
  };
  constexpr int Records = 40000, Columns = 20;
  QList<QByteArray> ColNames;
  for (int c = 0; c < Columns; ++c)
    ColNames.append(QByteArray("C") + QByteArray::number(c));
  QList<DbfColumn> Cols;
  for (const QByteArray& Name : ColNames)
    Cols.append({Name.constData(), 'C', 10});
  const QList<QByteArray> Record(Columns, "abcdefghij");
  const QByteArray Table = HandTable(0x03, 0x57, Cols, QList<QList<QByteArray>>(Records, Record));
  // A row and 20 cells of ten letters: 10 + 20 x 18 bytes, 14.8 MB.
  const qint64 Needs = qint64(Records) * (10 + Columns * 18);
  for (const qint64 Limit : {Needs - 1, Needs + (qint64(1) << 20)}) {
    SCOPED_TRACE(Limit);
    const qint64 Before = TRecordStore::SetByteLimit(Limit);
    TCount Progress;
    TDataSet D;
    QString Message;
    try {
      ReadDbf(Table, QByteArray(), D, &Progress);
    } catch (const Exception& E) {
      Message = E.Message();
    }
    TRecordStore::SetByteLimit(Before);
    if (Limit < Needs) {
      EXPECT_EQ(Message, FormatLangText(QStringLiteral("IDS_DQ_SPEICHER"), {Limit >> 20}));
      EXPECT_EQ(Progress.Steps, 0) << "records were made before the refusal";
    } else {
      EXPECT_TRUE(Message.isEmpty()) << Message.toStdString();
      EXPECT_EQ(D.RecordCount(), Records);
      EXPECT_EQ(D.Cell(Records - 1, Columns - 1).toString(), QStringLiteral("abcdefghij"));
    }
  }
}

} // namespace
} // namespace printing_dbf_tables_test_cases
