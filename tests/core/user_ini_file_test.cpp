// The ini file for user-named sections: escaping, order, damaged lines and
// the atomic write.
#include "core/UserIniFile.h"

#include "core/NameKey.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace core_user_ini_file_test_cases {

namespace {

QByteArray ReadAll(const QString& Path)
{
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(UserIniFile, EscapedNamesRoundTrip)
{
  const QStringList names = {QStringLiteral("a/b\\c"),   QStringLiteral("x]y[z"),
                             QStringLiteral("k=v;w"),    QStringLiteral("100%"),
                             QStringLiteral("Grün äöü"), QStringLiteral("tab\there\nnl")};
  QTemporaryDir dir;
  const QString path = dir.filePath("u.ini");
  {
    TUserIniFile ini(path);
    for (int i = 0; i < names.size(); ++i)
      ini.WriteInteger(EscapeIniName(names[i]), QStringLiteral("N"), i);
    ASSERT_TRUE(ini.UpdateFile());
  }
  const QByteArray text = ReadAll(path);
  EXPECT_TRUE(text.contains("[x%5Dy%5Bz]"));
  EXPECT_TRUE(text.contains("[k%3Dv%3Bw]"));
  EXPECT_TRUE(text.contains("[100%25]"));
  EXPECT_TRUE(text.contains("[a/b\\c]"));
  EXPECT_TRUE(text.contains(QStringLiteral("[Grün äöü]").toUtf8()));
  EXPECT_TRUE(text.contains("[tab%09here%0Anl]"));

  TUserIniFile back(path);
  QStringList sections;
  back.ReadSections(sections);
  ASSERT_EQ(sections.size(), names.size());
  for (int i = 0; i < names.size(); ++i) {
    EXPECT_EQ(UnescapeIniName(sections[i]), names[i]);
    EXPECT_EQ(back.ReadInteger(EscapeIniName(names[i]), QStringLiteral("N"), -1), i);
  }
  // Malformed escapes stay.
  EXPECT_EQ(UnescapeIniName(QStringLiteral("%4")), QStringLiteral("%4"));
  EXPECT_EQ(UnescapeIniName(QStringLiteral("%zz%41")), QStringLiteral("%zzA"));
}

TEST(UserIniFile, KeysInWrittenOrderSectionsWithoutCase)
{
  TUserIniFile ini;
  ini.WriteInteger(QStringLiteral("Sec"), QStringLiteral("Zeta"), 1);
  ini.WriteInteger(QStringLiteral("SEC"), QStringLiteral("Alpha"), 2);
  ini.WriteInteger(QStringLiteral("sec"), QStringLiteral("zeta"), 3);
  EXPECT_EQ(ini.ToText(), QByteArray("[Sec]\nZeta=3\nAlpha=2\n\n"));
  ini.EraseSection(QStringLiteral("SeC"));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("Sec")));
}

// A repeated section continues the first; a repeated key takes its last
// value in the place of its first; names are found without regard to
// case, also beyond ASCII, and the sections after an erased one still.
// So with many of them (50,000 sections, 200,000 lines of one key).
TEST(UserIniFile, RepeatedSectionsAndKeysReadAsOne)
{
  QByteArray text;
  for (int i = 0; i < 50000; ++i)
    text += "[s" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\n";
  text += "[\xC3\x84rger]\na=1\nb=2\n[x]\ny=1\n[\xC3\xA4RGER]\nA=3\nc=4\n[Viele]\n";
  for (int i = 0; i < 200000; ++i)
    text += "Farbe=" + QByteArray::number(i) + "\n";
  TUserIniFile ini;
  ini.FromText(text);
  QStringList sections;
  ini.ReadSections(sections);
  ASSERT_EQ(sections.size(), 50003);
  EXPECT_EQ(ini.ReadString(QStringLiteral("ärger"), QStringLiteral("a"), QString()), QStringLiteral("3"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("VIELE"), QStringLiteral("farbe"), QString()), QStringLiteral("199999"));
  EXPECT_TRUE(ini.ValueExists(QStringLiteral("S49999"), QStringLiteral("K")));
  ini.EraseSection(QStringLiteral("s0"));
  ini.EraseSection(QStringLiteral("X"));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("s1"), QStringLiteral("k"), -1), 1);
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("x")));
  ini.WriteString(QStringLiteral("ÄRGER"), QStringLiteral("B"), QStringLiteral("5"));
  const QByteArray out = ini.ToText();
  EXPECT_TRUE(out.contains("[\xC3\x84rger]\na=3\nb=5\nc=4\n\n[Viele]\nFarbe=199999\n\n")) << out.right(200).toStdString();
}

// Sections and keys are found by hashing: a file of thousands of sections
// and of thousands of keys in one, read and asked for each, compares each
// name looked for with about one other, not with every name before it.
// Counted, not timed.
TEST(UserIniFile, FindingSectionsAndKeysComparesAboutOneNameEach)
{
  constexpr int Sections = 5000, Keys = 20000;
  QByteArray text;
  for (int i = 0; i < Sections; ++i)
    text += "[s" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\n";
  text += "[Viele]\n";
  for (int i = 0; i < Keys; ++i)
    text += "n" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
  const qint64 before = TNameKey::Comparisons();
  TUserIniFile ini;
  ini.FromText(text);
  int found = 0;
  for (int i = 0; i < Sections; ++i)
    found += ini.ReadInteger(QStringLiteral("S%1").arg(i), QStringLiteral("K"), -1) == i;
  for (int i = 0; i < Keys; ++i)
    found += ini.ReadInteger(QStringLiteral("viele"), QStringLiteral("N%1").arg(i), -1) == i;
  for (int i = 0; i < Keys; i += 100)
    ini.WriteString(QStringLiteral("VIELE"), QStringLiteral("n%1").arg(i), QStringLiteral("7"));
  EXPECT_EQ(found, Sections + Keys);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("viele"), QStringLiteral("n100"), -1), 7);
  const qint64 lookups = 2 * (2 * Sections + Keys) + 2 * (Sections + Keys) + 2 * Keys / 100;
  EXPECT_LE(TNameKey::Comparisons() - before, 4 * lookups);
}

TEST(UserIniFile, DamagedLinesAreSkipped)
{
  TUserIniFile ini;
  ini.FromText("orphan=1\n[A\ngarbage line\n=nokey\n[B]\r\nx=5\r\n  y = 6\nbad\n[B]\nz=7\n");
  QStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections, QStringList{QStringLiteral("B")});
  EXPECT_EQ(ini.ReadInteger("B", "x", 0), 5);
  EXPECT_EQ(ini.ReadInteger("B", "  y ", 0), 6);
  EXPECT_EQ(ini.ReadInteger("B", "z", 0), 7);
  EXPECT_EQ(ini.ReadInteger("B", "orphan", -1), -1);
  EXPECT_EQ(ini.ReadInteger("B", "missing", -999), -999);
}

TEST(UserIniFile, CarriageReturnsBeforeALineBreakAreNoPartOfTheLine)
{
  TUserIniFile ini;
  ini.FromText("[B]\r\r\nx=5\r\r\ny=a\rb\r\n");
  EXPECT_EQ(ini.ReadString("B", "x", QString()), QStringLiteral("5"));
  EXPECT_EQ(ini.ReadString("B", "y", QString()), QStringLiteral("a\rb"));
  // What was read is what a save writes and a later read finds again.
  const QByteArray text = ini.ToText();
  EXPECT_EQ(text, QByteArray("[B]\nx=5\ny=a\rb\n\n"));
  TUserIniFile back;
  back.FromText(text);
  EXPECT_EQ(back.ToText(), text);
}

TEST(UserIniFile, WritesReplaceTheFileWhole)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("u.ini");
  {
    TUserIniFile ini(path);
    ini.WriteString("A", "k", "old");
    ini.WriteString("B", "k", "other");
    ASSERT_TRUE(ini.UpdateFile());
  }
  TUserIniFile ini(path);
  ini.EraseSection("B");
  ini.WriteString("A", "k", "new");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadAll(path), QByteArray("[A]\nk=new\n\n"));
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("u.ini")});

  // A folder that does not exist: reported, nothing written.
  TUserIniFile lost(dir.filePath("none/u.ini"));
  lost.WriteString("A", "k", "v");
  EXPECT_FALSE(lost.UpdateFile());
}

} // namespace
} // namespace core_user_ini_file_test_cases
