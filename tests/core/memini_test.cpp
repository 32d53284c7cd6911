#include "core/MemIniFile.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/NameKey.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

namespace core_memini_test_cases {

namespace {

TMyMemIniFile Load(const QByteArray& Bytes)
{
  QByteArray copy = Bytes;
  QBuffer b(&copy);
  b.open(QIODevice::ReadOnly);
  TMyMemIniFile ini;
  ini.LoadFromStream(b);
  return ini;
}

QByteArray Save(const TMyMemIniFile& Ini)
{
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  Ini.SaveToStream(b);
  return out;
}

QByteArray Utf16LE(const QString& Text)
{
  QByteArray b("\xFF\xFE", 2);
  for (QChar c : Text) {
    b.append(char(c.unicode() & 0xFF));
    b.append(char(c.unicode() >> 8));
  }
  return b;
}

QByteArray Utf16BE(const QString& Text)
{
  QByteArray b("\xFE\xFF", 2);
  for (QChar c : Text) {
    b.append(char(c.unicode() >> 8));
    b.append(char(c.unicode() & 0xFF));
  }
  return b;
}

TEST(MemIni, RepeatedSectionsGatherTheirLines)
{
  TMyMemIniFile ini = Load("[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nx=3\r\n");
  QStringList sections, lines;
  ini.ReadSections(sections);
  EXPECT_EQ(sections, (QStringList{"A", "B"}));
  ini.ReadSectionValues("A", lines);
  EXPECT_EQ(lines, (QStringList{"x=1", "x=3"}));
  EXPECT_EQ(ini.ReadString("a", "x", "?"), "1");
  ini.WriteString("A", "X", "9");
  ini.ReadSectionValues("A", lines);
  EXPECT_EQ(lines, (QStringList{"X=9", "x=3"}));
}

// Sections and names found by their letters without regard to case, also
// beyond ASCII; a name repeated in a section, or in a section repeated,
// is found at its first line, which writing replaces and deleting takes
// away (the next then being found); the sections after an erased one are
// found still. So with many of them (50,000 sections, 200,000 lines of one
// name).
TEST(MemIni, RepeatedSectionsAndNamesAreFoundAtTheirFirstLine)
{
  TMyMemIniFile ini;
  QByteArray text;
  for (int i = 0; i < 50000; ++i)
    text += "[s" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
  text += "[\xC4rger]\r\na=1\r\nA=2\r\n[b]\r\nx=1\r\n[\xE4RGER]\r\na=3\r\nb=4\r\nplain\r\n=empty\r\n";
  text += "[Viele]\r\n";
  for (int i = 0; i < 200000; ++i)
    text += "Col1=" + QByteArray::number(i) + "\r\n";
  ini = Load(text);
  QStringList sections, names;
  ini.ReadSections(sections);
  ASSERT_EQ(sections.size(), 50003);
  EXPECT_EQ(sections.mid(50000), (QStringList{QStringLiteral("Ärger"), "b", "Viele"}));
  EXPECT_EQ(ini.ReadString("S49999", "K", "?"), "49999");
  EXPECT_EQ(ini.ReadString("viele", "col1", "?"), "0");
  ini.ReadSection(QStringLiteral("äRGER"), names);
  EXPECT_EQ(names, (QStringList{"a", "A", "a", "b", "", ""}));
  EXPECT_EQ(ini.ReadString(QStringLiteral("ärger"), "A", "?"), "1");
  EXPECT_EQ(ini.ReadString(QStringLiteral("ärger"), "b", "?"), "4");
  EXPECT_EQ(ini.ReadString(QStringLiteral("ärger"), "", "?"), "empty");
  EXPECT_EQ(ini.ReadString(QStringLiteral("ärger"), "plain", "?"), "?");

  ini.WriteString(QStringLiteral("ÄRGER"), "A", "9");
  QStringList lines;
  ini.ReadSectionValues(QStringLiteral("Ärger"), lines);
  EXPECT_EQ(lines, (QStringList{"A=9", "A=2", "a=3", "b=4", "plain", "=empty"}));
  ini.DeleteKey(QStringLiteral("Ärger"), "a");
  EXPECT_EQ(ini.ReadString(QStringLiteral("Ärger"), "a", "?"), "2");
  ini.DeleteKey(QStringLiteral("Ärger"), "a");
  EXPECT_EQ(ini.ReadString(QStringLiteral("Ärger"), "a", "?"), "3");
  ini.WriteString(QStringLiteral("Ärger"), "neu", "5");
  ini.ReadSectionValues(QStringLiteral("Ärger"), lines);
  EXPECT_EQ(lines, (QStringList{"a=3", "b=4", "plain", "=empty", "neu=5"}));

  ini.EraseSection("S0");
  ini.EraseSection("B");
  EXPECT_FALSE(ini.SectionExists("s0"));
  EXPECT_FALSE(ini.SectionExists("b"));
  EXPECT_EQ(ini.ReadString("s1", "k", "?"), "1");
  EXPECT_EQ(ini.ReadString(QStringLiteral("ärger"), "NEU", "?"), "5");
  ini.WriteString("b", "x", "7");
  ini.ReadSections(sections);
  EXPECT_EQ(sections.size(), 50002);
  EXPECT_EQ(sections.last(), "b");
  EXPECT_EQ(ini.ReadString("B", "X", "?"), "7");
}

// Sections and names are found by hashing: reading a text of thousands of
// sections and of thousands of names in one section, asking for each and
// writing some compares each name looked for with about one other (a scan
// would compare it with every name before it, and freeze on a large file).
// Counted, not timed.
TEST(MemIni, FindingSectionsAndNamesComparesAboutOneNameEach)
{
  constexpr int Sections = 5000, Names = 20000;
  QByteArray text;
  for (int i = 0; i < Sections; ++i)
    text += "[s" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
  text += "[Viele]\r\n";
  for (int i = 0; i < Names; ++i)
    text += "n" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
  const qint64 before = TNameKey::Comparisons();
  TMyMemIniFile ini = Load(text);
  int found = 0;
  for (int i = 0; i < Sections; ++i)
    found += ini.ReadString(QStringLiteral("S%1").arg(i), "K", "?") == QString::number(i);
  for (int i = 0; i < Names; ++i)
    found += ini.ReadString("viele", QStringLiteral("N%1").arg(i), "?") == QString::number(i);
  for (int i = 0; i < Names; i += 100)
    ini.WriteString("VIELE", QStringLiteral("n%1").arg(i), "neu");
  EXPECT_EQ(found, Sections + Names);
  EXPECT_EQ(ini.ReadString("viele", "n100", "?"), "neu");
  // Each section and line is looked up and entered once when read, and
  // each read looks up a section and a name: a few comparisons each.
  const qint64 lookups = 2 * (2 * Sections + Names) + 2 * (Sections + Names) + 2 * Names / 100;
  EXPECT_LE(TNameKey::Comparisons() - before, 4 * lookups);
}

// One section alone, as the whole store finds it: every part of it in
// order, its lines that name a value; nothing of the others.
TEST(MemIni, OneSectionAloneReadsAsTheWholeStoreHasIt)
{
  const QByteArray text = "x=0\r\n[A]\r\nx=1\r\njunk\r\n[B]\r\ny=2\r\n[a]\r\nx=3\r\nz=4\r\n;z=5\r\n";
  QByteArray copy = text;
  QBuffer b(&copy);
  b.open(QIODevice::ReadOnly);
  TMyMemIniFile one;
  one.LoadSectionFromStream(b, "a");
  const TMyMemIniFile whole = Load(text);
  QStringList sections, lines;
  one.ReadSections(sections);
  EXPECT_EQ(sections, QStringList{"A"});
  one.ReadSectionValues("A", lines);
  EXPECT_EQ(lines, (QStringList{"x=1", "x=3", "z=4"}));
  for (const char* Name : {"x", "z", "junk", "y"})
    EXPECT_EQ(one.ReadString("A", Name, "?"), whole.ReadString("A", Name, "?")) << Name;
  EXPECT_EQ(one.ReadString("B", "y", "?"), "?");
}

TEST(MemIni, NamesAndValues)
{
  TMyMemIniFile ini = Load("[S]\nX=1\n x=2\na=b=c\nplain line\n=empty name\nk=\n;k=comment\n");
  struct Case
  {
    const char* Name;
    const char* Expected;
  } cases[] = {
    {"x", "1"},          // any case
    {" x", "2"},         // the blank belongs to the name
    {"a", "b=c"},        // value keeps later '='
    {"a=b", "?"},        // a name never holds '='
    {"plain line", "?"}, // no '=': no name
    {"", "empty name"},  {"k", ""}, {"missing", "?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString("S", c.Name, "?"), c.Expected) << c.Name;
  EXPECT_EQ(ini.ReadString("T", "x", "?"), "?");
  QStringList names;
  ini.ReadSection("s", names);
  EXPECT_EQ(names, (QStringList{"X", " x", "a", "", "", "k"}));
}

TEST(MemIni, WriteDeleteErase)
{
  TMyMemIniFile ini;
  ini.WriteString("B", "k", "1");
  ini.WriteString("A", "k", "2");
  ini.WriteString("b", "K", "3");
  ini.WriteString("B", "m", "4");
  QStringList s;
  ini.ReadSections(s);
  EXPECT_EQ(s, (QStringList{"B", "A"}));
  ini.ReadSectionValues("B", s);
  EXPECT_EQ(s, (QStringList{"K=3", "m=4"}));
  ini.DeleteKey("B", "k");
  ini.DeleteKey("B", "nothing");
  ini.ReadSectionValues("B", s);
  EXPECT_EQ(s, QStringList{"m=4"});
  ini.EraseSection("a");
  ini.ReadSections(s);
  EXPECT_EQ(s, QStringList{"B"});
  ini.Clear();
  ini.ReadSections(s);
  EXPECT_TRUE(s.isEmpty());
}

TEST(MemIni, EncodingsByByteOrderMarkAndBytes)
{
  const QString text = QString::fromUtf8("[Default]\r\nIDS_A=Größe Ελληνικά Русский ąę\r\n");
  struct Case
  {
    const char* Name;
    QByteArray Bytes;
    QString Expected;
  } cases[] = {
    {"utf16le", Utf16LE(text), QString::fromUtf8("Größe Ελληνικά Русский ąę")},
    {"utf16be", Utf16BE(text), QString::fromUtf8("Größe Ελληνικά Русский ąę")},
    {"utf8 with its mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
     QString::fromUtf8("Größe Ελληνικά Русский ąę")},
    // Without a mark: UTF-8 where it reads as UTF-8, as this system's
    // editors save a file.
    {"utf8", text.toUtf8(), QString::fromUtf8("Größe Ελληνικά Русский ąę")},
    // Else 8-bit text of the document code page (1252: 0xF6 is ö).
    {"8bit",
     QByteArray("[Default]\r\nIDS_A=Gr\xF6\xDF"
                "e\r\n"),
     QString::fromUtf8("Größe")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Load(c.Bytes).ReadString("Default", "IDS_A", "?"), c.Expected) << c.Name;
}

TEST(MemIni, LineEndsAndSkippedLines)
{
  TMyMemIniFile ini = Load("dropped=1\r[S]\ra=1\n\nb=2\r\n;c=3\r\n\r\n[T]\nd=4");
  EXPECT_EQ(ini.Lines(), (QStringList{"[S]", "a=1", "b=2", "", "[T]", "d=4", ""}));
}

TEST(MemIni, SavesAsEightBitIniText)
{
  TMyMemIniFile ini;
  ini.WriteString("S", "a", QString::fromUtf8("Größe"));
  ini.WriteString("T", "b", "2");
  EXPECT_EQ(Save(ini), QByteArray("[S]\r\na=Gr\xF6\xDF"
                                  "e\r\n\r\n[T]\r\nb=2\r\n\r\n"));
}

TEST(MemIni, TextsBeyondTheCodePageAreSavedAsUtf16)
{
  TMyMemIniFile ini;
  ini.WriteString("S", "a", QString::fromUtf8("Ελληνικά"));
  const QByteArray saved = Save(ini);
  EXPECT_EQ(saved, Utf16LE(QString::fromUtf8("[S]\r\na=Ελληνικά\r\n\r\n")));
  EXPECT_EQ(Load(saved).ReadString("S", "a", "?"), QString::fromUtf8("Ελληνικά"));
}

// 8-bit text whose bytes happen to form UTF-8 would open as other letters
// ("Ã¶" as "ö"): such texts are saved so that they open as they were.
TEST(MemIni, TextsOfTheCodePageOpenAsTheyWereSaved)
{
  const char* const texts[] = {
    "Ã¶",             // C3 B6 in 1252: "ö" in UTF-8
    "GrÃ¶ÃŸe",        // the letters a wrongly read UTF-8 name shows
    "Gruß“",          // DF 93: a sequence of UTF-8 too
    "Größe „Gruß“ °", // bytes no UTF-8 reader takes: 8-bit as before
  };
  for (const char* t : texts) {
    const QString text = QString::fromUtf8(t);
    TMyMemIniFile ini;
    ini.WriteString("S", "a", text);
    ASSERT_TRUE(CodePageHolds(text)) << t;
    EXPECT_EQ(Load(Save(ini)).ReadString("S", "a", "?"), text) << t;
  }
  // Texts that cannot be mistaken stay 8-bit.
  TMyMemIniFile plain;
  plain.WriteString("S", "a", QString::fromUtf8("Größe „Gruß“ °"));
  EXPECT_FALSE(Save(plain).startsWith("\xFF\xFE"));
  EXPECT_TRUE(Save(TMyMemIniFile()).isEmpty());
}

TEST(MemIni, SaveAndLoadKeepEverythingButEmptyAndCommentLines)
{
  TMyMemIniFile ini = Load("[B]\r\nz=1\r\nno name\r\n;comment\r\n\r\n[A]\r\n==\r\ny=\r\n[]\r\ne=1\r\n");
  TMyMemIniFile again = Load(Save(ini));
  EXPECT_EQ(again.Lines(), ini.Lines());
  EXPECT_EQ(ini.Lines(), (QStringList{"[B]", "z=1", "no name", "", "[A]", "==", "y=", "", "[]", "e=1", ""}));
}

TEST(MemIni, MergeAddsWithoutClearing)
{
  TMyMemIniFile ini = Load("[A]\r\nx=1\r\n");
  QByteArray more("[a]\r\nx=2\r\ny=3\r\n[C]\r\nz=4\r\n");
  QBuffer b(&more);
  b.open(QIODevice::ReadOnly);
  ini.MergeFromStream(b);
  EXPECT_EQ(ini.Lines(), (QStringList{"[A]", "x=1", "x=2", "y=3", "", "[C]", "z=4", ""}));
}

TEST(MemIni, Files)
{
  QTemporaryDir dir;
  const QString name = dir.filePath("t.ini");
  TMyMemIniFile ini;
  ini.WriteString("S", "a", "1");
  ini.SaveToFile(name);
  TMyMemIniFile other;
  other.WriteString("Old", "x", "y");
  other.LoadFromFile(name);
  EXPECT_EQ(other.Lines(), ini.Lines());
  other.LoadFromFile(dir.filePath("missing.ini"));
  EXPECT_TRUE(other.Lines().isEmpty());
}

TEST(MemIni, OddBytesDoNotBreakReading)
{
  // A lone byte after the mark, a mark alone, an unpaired surrogate.
  for (const QByteArray& bytes :
       {QByteArray("\xFF\xFE[", 3), QByteArray("\xFF\xFE", 2), QByteArray("\xFE\xFF\x00", 3),
        QByteArray("\xFF\xFE\x00\xD8[\x00S\x00]\x00", 10), QByteArray()}) {
    TMyMemIniFile ini;
    EXPECT_NO_THROW(ini = Load(bytes));
  }
}

TEST(MemIni, OneValueIsFoundAsTheWholeStoreFindsIt)
{
  const struct
  {
    QByteArray Text;
    const char* Section;
    const char* Name;
    const char* Expected;
  } cases[] = {
    {"[A]\r\nx=1\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\n", "A", "k", "3"},
    {"[A]\r\nx=1\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\n", "b", "K", "2"},
    {"[Default]\nIDS_X=first\nids_x=second\n", "default", "ids_x", "first"},
    {"[S]\nk=a=b\n", "S", "k", "a=b"},
    {"[S]\nk=x=1\n", "S", "k=x", "-"},
    {"k=0\n[S]\nk=1", "S", "k", "1"},
    {"k=0\n[S]\nk=1", "T", "k", "-"},
    {"[S]\n;k=5\nk =6\n", "S", "k", "-"},
    {"[S]\r[S]x\rk=7\r", "S", "k", "7"},
    {"[S]\nk=\n", "S", "k", ""},
    {"[S]\nkey=1\n", "S", "k", "-"},
    {Utf16LE(QStringLiteral("[S]\rk=\u03b1\u03b2\r\n")), "S", "k", "\u03b1\u03b2"},
  };
  for (const auto& c : cases) {
    QByteArray copy = c.Text;
    QBuffer b(&copy);
    b.open(QIODevice::ReadOnly);
    const QString value =
      ReadIniValue(b, QString::fromLatin1(c.Section), QString::fromLatin1(c.Name), QStringLiteral("-"));
    EXPECT_EQ(value, QString::fromUtf8(c.Expected)) << c.Text.constData() << " " << c.Name;
    EXPECT_EQ(value, Load(c.Text).ReadString(QString::fromLatin1(c.Section), QString::fromLatin1(c.Name),
                                             QStringLiteral("-")))
      << c.Text.constData();
  }
}

} // namespace
} // namespace core_memini_test_cases
