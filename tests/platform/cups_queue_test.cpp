// What the printer service reads from a queue's PPD file: the resolution
// the queue prints at (its default, or the choice its settings made) and
// the way it turns landscape pages. PPD files written out by hand.
#include "platform/print/CupsQueue.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace platform_cups_queue_test_cases {

using namespace platform;

namespace {

// A PPD of a raster printer; Lines come after its fixed part.
QString WritePpd(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Lines)
{
  const QString File = Dir.filePath(Name);
  QFile F(File);
  EXPECT_TRUE(F.open(QIODevice::WriteOnly));
  F.write("*PPD-Adobe: \"4.3\"\n"
          "*FormatVersion: \"4.3\"\n"
          "*FileVersion: \"1.0\"\n"
          "*LanguageVersion: English\n"
          "*LanguageEncoding: ISOLatin1\n"
          "*PCFileName: \"TEST.PPD\"\n"
          "*Manufacturer: \"Test\"\n"
          "*Product: \"(Test)\"\n"
          "*ModelName: \"Test\"\n"
          "*ShortNickName: \"Test\"\n"
          "*NickName: \"Test\"\n"
          "*PSVersion: \"(3010.000) 0\"\n"
          "*LanguageLevel: \"3\"\n"
          "*ColorDevice: False\n"
          "*DefaultColorSpace: Gray\n"
          "*FileSystem: False\n"
          "*Throughput: \"1\"\n"
          "*TTRasterizer: Type42\n"
          "*OpenUI *PageSize/Media Size: PickOne\n"
          "*DefaultPageSize: A4\n"
          "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
          "*CloseUI: *PageSize\n");
  F.write(Lines);
  return File;
}

const QByteArray Plus90 = "*LandscapeOrientation: Plus90\n";
const QByteArray Resolutions =
  "*OpenUI *Resolution/Resolution: PickOne\n"
  "*DefaultResolution: 203dpi\n"
  "*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"\n"
  "*Resolution 300dpi/300 DPI: \"<</HWResolution[300 300]>>setpagedevice\"\n"
  "*Resolution 300x600dpi/300 x 600 DPI: \"<</HWResolution[300 600]>>setpagedevice\"\n"
  "*CloseUI: *Resolution\n";

// A driver whose default is 1 dpi, with resolutions a printer can have.
const QByteArray OneDpiFirst = "*OpenUI *Resolution/Resolution: PickOne\n"
                               "*DefaultResolution: 1dpi\n"
                               "*Resolution 1dpi/1 DPI: \"<</HWResolution[1 1]>>setpagedevice\"\n"
                               "*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"\n"
                               "*Resolution 300dpi/300 DPI: \"<</HWResolution[300 300]>>setpagedevice\"\n"
                               "*Resolution 9601dpi/9601 DPI: \"<</HWResolution[9601 9601]>>setpagedevice\"\n"
                               "*CloseUI: *Resolution\n";
const QByteArray OneDpiOnly = "*OpenUI *Resolution/Resolution: PickOne\n"
                              "*DefaultResolution: 1dpi\n"
                              "*Resolution 1dpi/1 DPI: \"<</HWResolution[1 1]>>setpagedevice\"\n"
                              "*CloseUI: *Resolution\n";

} // namespace

// Each number of a resolution keyword read whole, and only what a printer
// can have (60 to 9600 dots per inch in each direction) taken.
TEST(CupsQueue, ResolutionKeywords)
{
  const struct
  {
    const char* Keyword;
    int Dpi;
  } Cases[] = {
    {"203dpi", 203},
    {"300dpi", 300},
    {"0000300dpi", 300},
    {"00000000000000000000600dpi", 600},
    {"300x600dpi", 300},
    {"600x300dpi", 300},
    {"0300x00600dpi", 300},
    {"60dpi", 60},
    {"9600dpi", 9600},
    {"9600x2400dpi", 2400},
    {"204x98dpi", 98},
    // Beyond what a printer has, in either direction.
    {"1dpi", 0},
    {"59dpi", 0},
    {"9601dpi", 0},
    {"0dpi", 0},
    {"0x300dpi", 0},
    {"300x0dpi", 0},
    {"300x1dpi", 0},
    {"300x100000dpi", 0},
    {"4294967496dpi", 0},
    {"99999999999999999999dpi", 0},
    // Not a resolution keyword.
    {"300dpc", 0},
    {"300 dpi", 0},
    {" 300dpi", 0},
    {"+300dpi", 0},
    {"-300dpi", 0},
    {"300dpi ", 0},
    {"300dpix", 0},
    {"300xdpi", 0},
    {"x300dpi", 0},
    {"300x600x1200dpi", 0},
    {"dpi", 0},
    {"300", 0},
    {"", 0},
    {nullptr, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Keyword ? C.Keyword : "(none)");
    EXPECT_EQ(DpiOfResolution(C.Keyword), C.Dpi);
  }
}

TEST(CupsQueue, ResolutionAndTurnOfThePpd)
{
  QTemporaryDir Dir;
  const struct
  {
    const char* Name;
    QByteArray Lines;
    QueueOptions Options;
    int Dpi;
    QByteArray Choice;
    int Angle;
  } Cases[] = {
    {"default choice", Plus90 + Resolutions, {}, 203, "203dpi", 90},
    {"queue's choice", Plus90 + Resolutions, {{"Resolution", "300dpi"}}, 300, "300dpi", 90},
    // Dots that both directions can place: the coarser of the two.
    {"two resolutions", Plus90 + Resolutions, {{"Resolution", "300x600dpi"}}, 300, "300x600dpi", 90},
    {"a choice the driver lacks", Plus90 + Resolutions, {{"Resolution", "1200dpi"}}, 203, "203dpi", 90},
    // A driver without the choice that still says what it prints at.
    {"no choice", Plus90 + "*DefaultResolution: 600dpi\n", {}, 600, "", 90},
    {"nothing said", Plus90, {}, 0, "", 90},
    // 2^32 + 200: a number no int holds is no resolution, not 200.
    {"a number beyond any printer", Plus90 + "*DefaultResolution: 4294967496dpi\n", {}, 0, "", 90},
    {"leading zeros", Plus90 + "*DefaultResolution: 0000300dpi\n", {}, 300, "", 90},
    // A resolution no printer has is none: the job is not laid out at it.
    {"one dot per inch", Plus90 + "*DefaultResolution: 1dpi\n", {}, 0, "", 90},
    {"nothing usable", Plus90 + OneDpiOnly, {}, 0, "", 90},
    // The driver's usable choice nearest 600 dpi instead of one it cannot
    // print at.
    {"an unusable default", Plus90 + OneDpiFirst, {}, 300, "300dpi", 90},
    {"an unusable choice", Plus90 + OneDpiFirst, {{"Resolution", "9601dpi"}}, 300, "300dpi", 90},
    {"turned clockwise", "*LandscapeOrientation: Minus90\n" + Resolutions, {}, 203, "203dpi", 270},
  };
  int N = 0;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QueueSetup S = ReadPpdSetup(WritePpd(Dir, QStringLiteral("p%1.ppd").arg(++N), C.Lines), C.Options);
    EXPECT_EQ(S.Dpi, C.Dpi);
    EXPECT_EQ(S.ResolutionChoice, C.Choice);
    EXPECT_EQ(S.LandscapeAngle, C.Angle);
  }
  // No PPD: the defaults.
  const QueueSetup None = ReadPpdSetup(Dir.filePath("missing.ppd"), {});
  EXPECT_EQ(None.Dpi, 0);
  EXPECT_EQ(None.LandscapeAngle, 90);
}
} // namespace platform_cups_queue_test_cases
