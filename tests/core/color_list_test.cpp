// Colour slots and the custom-colour file.

#include "core/ColorList.h"
#include "core/Debug.h"

#include "SettingsEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace core_color_list_test_cases {

namespace {

void WriteFile(const QString& Name, const QByteArray& Bytes)
{
  QFile f(Name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
}

QByteArray ReadFile(const QString& Name)
{
  QFile f(Name);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

std::vector<int32_t> Slots(const TColorList& L)
{
  std::vector<int32_t> out;
  for (int i = 0; i < L.Count(); ++i)
    out.push_back(L.GetColor(i));
  return out;
}

} // namespace

TEST(ColorList, LiteralsAsTheColourFileWritesThem)
{
  struct Case
  {
    const char* Text;
    bool Ok;
    int32_t Value;
  } cases[] = {
    {"$000000FF", true, 0xFF},
    {"$00ff00", true, 0xFF00},
    {"255", true, 255},
    {"  16711680 ", true, 0xFF0000},
    {"clRed", true, 0xFF},
    {"CLWHITE", true, 0xFFFFFF},
    {"clBtnFace", true, int32_t(0x8000000F)},
    {"-5", true, -5},
    {"$FFFFFFFF", true, -1},
    {"$100000000", false, 0},
    {"4294967295", false, 0},
    {"$", false, 0},
    {"blau", false, 0},
    {"12abc", false, 0},
    {"", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 12345;
    EXPECT_EQ(StringToColorValue(QString::fromLatin1(c.Text), v), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << c.Text;
    }
  }
}

TEST(ColorList, LoadingTakesTheFirst32AndSkipsWhatIsNoColour)
{
  QTemporaryDir dir;
  const QString name = dir.filePath("custcolo.dat");
  QByteArray forty;
  for (int i = 0; i < 40; ++i)
    forty += "$" + QByteArray::number(i + 1, 16).toUpper().rightJustified(8, '0') + "\r\n";
  WriteFile(name, forty);
  TColorList l(32);
  l.LoadFromFile(name);
  EXPECT_EQ(l.UsedCount(), 32);
  EXPECT_EQ(l.GetColor(0), 1);
  EXPECT_EQ(l.GetColor(31), 32);

  // System colours (negative), words, negatives and empty lines are skipped;
  // the accepted ones fill the slots in file order. Bare LF ends lines too.
  WriteFile(name, "clBtnFace\r\nGrün\r\n$000000FF\r\n-7\r\n\r\nclLime\n$FFFFFFFF\r\n4711\r\n");
  l.LoadFromFile(name);
  EXPECT_EQ(l.UsedCount(), 3);
  EXPECT_EQ(l.GetColor(0), 0xFF);
  EXPECT_EQ(l.GetColor(1), 0x00FF00);
  EXPECT_EQ(l.GetColor(2), 4711);
  EXPECT_EQ(l.GetColor(3), -1);

  // Loading empties the list first; a missing file leaves it empty.
  l.LoadFromFile(dir.filePath("nothing.dat"));
  EXPECT_EQ(l.UsedCount(), 0);
}

TEST(ColorList, AHugeFileIsReadOnlyAsFarAsTheCap)
{
  QTemporaryDir dir;
  const QString name = dir.filePath("custcolo.dat");
  // Junk beyond anything a colour file holds, then one colour: never reached.
  WriteFile(name, QByteArray(200 * 1024, 'x') + "\r\n$00123456\r\n");
  TColorList l(32);
  l.LoadFromFile(name);
  EXPECT_EQ(l.UsedCount(), 0);
}

TEST(ColorList, SavingWritesFilledSlotsInOrder)
{
  QTemporaryDir dir;
  const QString name = dir.filePath("custcolo.dat");
  TColorList l(32);
  l.SetColor(0, 0x0000FF);
  l.SetColor(1, 0xABCDEF);
  l.SetColor(5, 0);
  ASSERT_TRUE(l.SaveToFile(name));
  EXPECT_EQ(ReadFile(name), QByteArray("$000000FF\r\n$00ABCDEF\r\n$00000000\r\n"));

  // Read back: compact, same order.
  TColorList back(32);
  back.LoadFromFile(name);
  EXPECT_EQ(back.GetColor(0), 0xFF);
  EXPECT_EQ(back.GetColor(1), 0xABCDEF);
  EXPECT_EQ(back.GetColor(2), 0);
  EXPECT_EQ(back.UsedCount(), 3);

  // An empty list writes an empty file.
  ASSERT_TRUE(TColorList(32).SaveToFile(name));
  EXPECT_TRUE(ReadFile(name).isEmpty());

  // A folder that cannot exist: false, nothing written.
  WriteFile(dir.filePath("plain"), "x");
  EXPECT_FALSE(l.SaveToFile(dir.filePath("plain/custcolo.dat")));
}

TEST(ColorList, AddColorAndAssign)
{
  TColorList l(4);
  EXPECT_EQ(l.AddColor(0x10, 0), 0);
  EXPECT_EQ(l.AddColor(0x20, 0), 1);
  l.SetColor(1, -1);
  l.SetColor(3, 0x30);
  // Present: its slot, nothing changes.
  EXPECT_EQ(l.AddColor(0x30, 0), 3);
  EXPECT_EQ(Slots(l), (std::vector<int32_t>{0x10, -1, -1, 0x30}));
  // The first empty slot.
  EXPECT_EQ(l.AddColor(0x40, 0), 1);
  EXPECT_EQ(l.AddColor(0x50, 0), 2);
  // Full: the fallback slot is overwritten.
  EXPECT_EQ(l.AddColor(0x60, 2), 2);
  EXPECT_EQ(Slots(l), (std::vector<int32_t>{0x10, 0x40, 0x60, 0x30}));

  TColorList gaps(5);
  gaps.SetColor(1, 7);
  gaps.SetColor(4, 9);
  l.Assign(gaps);
  EXPECT_EQ(Slots(l), (std::vector<int32_t>{7, 9, -1, -1, -1}));
  l.Clear();
  EXPECT_EQ(l.UsedCount(), 0);
  // Outside the list: empty, and writes are ignored.
  l.SetColor(-1, 5);
  l.SetColor(5, 5);
  EXPECT_EQ(l.GetColor(5), -1);
}

TEST(ColorList, CustomColoursLiveInTheUserDataFolderUntilProgramEnd)
{
  TSettingsEnv env;
  ResetCustomColors();
  const QString name = CustomColorFileName();
  EXPECT_TRUE(name.endsWith("/custcolo.dat"));
  EXPECT_TRUE(name.startsWith(env.Data()));
  WriteFile(name, "$00000011\r\n");
  EXPECT_EQ(GetCustomColors().UsedCount(), 1);
  GetCustomColors().AddColor(0x22, 0);
  FreeCustomColors();
  EXPECT_EQ(ReadFile(name), QByteArray("$00000011\r\n$00000022\r\n"));

  // Never used: nothing is written.
  QFile::remove(name);
  FreeCustomColors();
  EXPECT_FALSE(QFile::exists(name));

  // A write that fails keeps what is there and goes to the trace.
  QDir().mkpath(name);
  GetCustomColors().AddColor(0x33, 0);
  FreeCustomColors();
  EXPECT_TRUE(QFileInfo(name).isDir());
  EXPECT_TRUE(GetDebug().LastLine().contains("custom colours not written"))
    << GetDebug().LastLine().toStdString();
  ResetCustomColors();
}
} // namespace core_color_list_test_cases
