// The program's own files (settings, ini files, custom colours, language
// texts, the block container of the caches) and pictures, when the name is
// a link to /dev/zero, a pipe or a folder: each reader gives up at once,
// with the message that it is no file where it has one. Each case runs in
// a child under a memory and a time limit (PeakMemory.h).
#include "LocalizerEnv.h"

#include "common/PeakMemory.h"
#include "common/NotAFile.h"
#include "core/ColorList.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/KVCompoundFile.h"
#include "core/LoadPNG.h"
#include "core/MemIniFile.h"
#include "core/PictureLoad.h"
#include "core/RegIniFile.h"
#include "core/UserIniFile.h"
#include "core/VXMetaFile.h"
#include "core/ZRTRotate90DIB.h"
#include "platform/Dib.h"

#include <gtest/gtest.h>

#include <functional>

namespace core_not_a_file_test_cases {

using peak_memory::ExitWithinLimits;
using not_a_file::MakeNotAFile;
using not_a_file::Report;
using not_a_file::NotAFileCases;

namespace {

// Read raises; with Message, exactly that text.
bool Raises(const std::function<void()>& Read, const QString& Message = QString())
{
  try {
    Read();
  } catch (const Exception& E) {
    return Report(Message.isEmpty() || E.Message() == Message, E.Message());
  }
  return Report(false, "read");
}

} // namespace

TEST(NotAFile, OwnFilesAndPicturesThatAreNoFileAreLeftUnread)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TLocalizerEnv Env;
  const struct
  {
    const char* Reader;
    const char* Name;
    std::function<bool(const QString&)> Refused;
  } Readers[] = {
    {"ini file", "a.ini",
     [](const QString& N) {
       TMyMemIniFile Ini;
       return Raises([&] { Ini.LoadFromFile(N); }, NotAFileMessage(N));
     }},
    {"user ini file", "Gradient.ini",
     [](const QString& N) {
       QStringList Sections;
       TUserIniFile(N).ReadSections(Sections);
       return Report(Sections.isEmpty(), Sections.join('|'));
     }},
    {"settings", "settings.json",
     [](const QString& N) {
       return Report(TVXRegIniFile(N).ReadString("", "Sprache", "-") == "-", "a value");
     }},
    {"custom colours", "custcolo.dat",
     [](const QString& N) {
       TColorList Colors(32);
       Colors.LoadFromFile(N);
       return Report(Colors.UsedCount() == 0, "colours");
     }},
    {"language texts", "101.ini",
     [](const QString& N) {
       Localizer().SetLanguageFolder(QFileInfo(N).absolutePath());
       return Raises([] { Localizer().SetLanguage(1); });
     }},
    {"block container", "thumbs.kvc",
     [](const QString& N) {
       return Raises([&] { TKVCompoundFile(N, TKVCompoundFile::TOpenMode::ReadOnly); }) &&
              Raises([&] { TKVCompoundFile(N, TKVCompoundFile::TOpenMode::OpenReadWrite); });
     }},
    {"PNG picture", "a.png", [](const QString& N) { return Report(LoadPNGAsDIB(N).IsNull(), "a picture"); }},
    {"picture", "a.bmp",
     [](const QString& N) { return Report(platform::ImportDIB(N).IsNull(), "a picture"); }},
    {"JPEG thumbnail", "a.jpg",
     [](const QString& N) { return Raises([&] { LoadJPEGThumbDIB(N, 64, 64); }); }},
    {"picture of a figure", "a.gif",
     [](const QString& N) { return Raises([&] { TZRTRotate90DIB().LoadFromFile(N); }); }},
    {"metafile", "a.wmf",
     [](const QString& N) { return Raises([&] { TVXMetaFile().LoadFromFile(N); }, NotAFileMessage(N)); }},
  };
  int n = 0;
  for (const auto& R : Readers)
    for (const auto& S : NotAFileCases) {
      SCOPED_TRACE(std::string(R.Reader) + " as " + S.Name);
      const QString folder = Env.Settings.Root() + QStringLiteral("/s%1").arg(++n);
      ASSERT_TRUE(QDir().mkpath(folder));
      const QString name = folder + '/' + R.Name;
      ASSERT_TRUE(MakeNotAFile(S.Kind, name));
      EXPECT_EXIT(ExitWithinLimits([&] { return R.Refused(name); }), testing::ExitedWithCode(0), "");
    }
}

} // namespace core_not_a_file_test_cases
