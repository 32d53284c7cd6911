// Sizes in messages are named as the desktop's file manager (GNOME Files,
// through GLib's g_format_size) names them: decimal units, one decimal in
// the system's form, the bytes below 1000. GLib itself is the oracle.
#include "core/FileUtils.h"
#include "core/Localizer.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <dlfcn.h>

namespace core_file_size_text_test_cases {

namespace {

// g_format_size of the system's GLib, in the C locale.
class GLibSizes
{
public:
  GLibSizes()
  {
    FLibrary = ::dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (FLibrary) {
      FFormat = reinterpret_cast<char* (*)(quint64)>(::dlsym(FLibrary, "g_format_size"));
      FFree = reinterpret_cast<void (*)(void*)>(::dlsym(FLibrary, "g_free"));
    }
  }
  ~GLibSizes()
  {
    if (FLibrary)
      ::dlclose(FLibrary);
  }
  bool Loaded() const { return FFormat && FFree; }
  QString operator()(quint64 Bytes) const
  {
    char* Text = FFormat(Bytes);
    const QString Out = QString::fromUtf8(Text);
    FFree(Text);
    return Out;
  }

private:
  void* FLibrary = nullptr;
  char* (*FFormat)(quint64) = nullptr;
  void (*FFree)(void*) = nullptr;
};

class FileSizeTextTest : public ::testing::Test
{
protected:
  void SetUp() override { ResetLocalizer(); }
  void TearDown() override
  {
    QLocale::setDefault(Before);
    ResetLocalizer();
  }
  const QLocale Before;
};

} // namespace

// In English and a system of the point (C), every size as GLib writes it:
// around each unit's step, the halves of the decimal and the limits the
// program names.
TEST_F(FileSizeTextTest, EnglishSizesAreGLibs)
{
  GLibSizes GLib;
  ASSERT_TRUE(GLib.Loaded()) << "libglib-2.0.so.0 (packages.txt: libglib2.0-0)";
  Localizer().SetLanguage(1);
  QLocale::setDefault(QLocale::c());
  const qint64 Sizes[] = {0,          1,          999,        1000,        1049,        1050,
                          1051,       1500,       999949,     999950,      1000000,     1048576,
                          2097152,    2345057,    2000000,    536870912,   999999999,   1000000000,
                          1073741824, 1123000000, 1058000000, qint64(1) << 40, qint64(5) << 50, INT64_MAX};
  for (const qint64 Bytes : Sizes)
    EXPECT_EQ(FileSizeText(Bytes), GLib(quint64(Bytes))) << Bytes;
}

// In German on a German system, as GNOME Files shows them there: a decimal
// comma, German units; the long form adds the bytes grouped.
TEST_F(FileSizeTextTest, GermanSizesOnAGermanSystem)
{
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const struct
  {
    qint64 Bytes;
    const char* Short;
    const char* Long;
  } Cases[] = {
    {999, "999 Bytes", "999 Bytes"},
    {1500, "1,5\u00a0KB", "1,5\u00a0KB (1.500 Bytes)"},
    {536870912, "536,9\u00a0MB", "536,9\u00a0MB (536.870.912 Bytes)"},
    {1073741824, "1,1\u00a0GB", "1,1\u00a0GB (1.073.741.824 Bytes)"},
    {1123000000, "1,1\u00a0GB", "1,1\u00a0GB (1.123.000.000 Bytes)"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(FileSizeText(C.Bytes), QString::fromUtf8(C.Short)) << C.Bytes;
    EXPECT_EQ(FileSizeLongText(C.Bytes), QString::fromUtf8(C.Long)) << C.Bytes;
  }
}

// A size and its limit: both short where they differ; where a size past
// the limit would read as the limit, both with their bytes; the limit
// itself as it is.
TEST_F(FileSizeTextTest, ASizePastItsLimitNeverReadsAsTheLimit)
{
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const qint64 GiB = qint64(1) << 30;
  EXPECT_EQ(SizeAndLimitText(QStringLiteral("IDS_SAVETOOLARGE"), 1177000000, GiB),
            QStringLiteral("Mit 1,2\u00a0GB ist das Dokument größer, als das Programm öffnen kann (1,1\u00a0GB). "
                           "Entfernen Sie Bilder oder verteilen Sie die Designs auf mehrere Dokumente."));
  EXPECT_EQ(SizeAndLimitText(QStringLiteral("IDS_FILETOOLARGE"), GiB + 1, GiB),
            QStringLiteral("Mit 1,1\u00a0GB (1.073.741.825 Bytes) ist die Datei größer, als das Programm lesen "
                           "kann (1,1\u00a0GB (1.073.741.824 Bytes))."));
  Localizer().SetLanguage(1);
  EXPECT_EQ(SizeAndLimitText(QStringLiteral("IDS_FILETOOLARGE"), GiB + 1, GiB),
            QStringLiteral("At 1,1\u00a0GB (1.073.741.825 bytes) the file is larger than the program can read "
                           "(1,1\u00a0GB (1.073.741.824 bytes))."));
}

} // namespace core_file_size_text_test_cases
