// Data sources and the files beside them (a dBase or FoxPro memo file, a text
// source's schema.ini) that are no regular file: a link to /dev/zero, a
// pipe, a folder. Each is refused with the message that says so, in a child
// under a memory and a time limit, so a reader that would read without end
// or wait for a writer fails the case instead of the test program.
#include "DataSourceSupport.h"
#include "common/FakeServices.h"
#include "common/NotAFile.h"
#include "common/PeakMemory.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "printing/DataSources.h"
#include "printing/SourceConnection.h"

#include <functional>

namespace printing_not_a_file_source_test_cases {

using namespace datasource;
using not_a_file::MakeNotAFile;
using not_a_file::NotAFileCases;
using peak_memory::ExitWithinLimits;

namespace {

// A dBase III file of one record whose memo field names block 1.
QByteArray DBaseWithMemo()
{
  HandBytes H;
  H.Byte(0x83).Byte(124).Byte(1).Byte(1).Int(1);
  H.Byte(32 + 2 * 32 + 1).Byte(0).Byte(1 + 10 + 10).Byte(0);
  H.B.resize(32, '\0');
  auto field = [&](const char* Name, char Type) {
    QByteArray n(Name);
    n.resize(11, '\0');
    H.Raw(n).Byte(uint8_t(Type)).Int(0).Byte(10).Byte(0);
    H.B.append(QByteArray(14, '\0'));
  };
  field("NAME", 'C');
  field("NOTIZ", 'M');
  H.Byte(0x0D).Raw(" Ida       0000000001").Byte(0x1A);
  return H.B;
}

// The same table as FoxPro 2 writes it: its memos are in an .fpt file.
QByteArray FoxProWithMemo()
{
  QByteArray B = DBaseWithMemo();
  B[0] = char(0xF5);
  return B;
}

// Read raises the message that NoFile is no file.
bool Refused(const std::function<void()>& Read, const QString& NoFile)
{
  try {
    Read();
  } catch (const Exception& E) {
    return not_a_file::Report(E.Message() == NotAFileMessage(NoFile), E.Message());
  }
  return not_a_file::Report(false, "read");
}

} // namespace

TEST(NotAFileSources, SourcesAndTheirCompanionsThatAreNoFileAreRefused)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ResetLocalizer();
  FakeServices Fakes;
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  // Where the name that is no file goes (the file read, or its companion), and the read.
  const struct
  {
    const char* Name;
    const char* NoFile;
    std::function<void(const QString& Folder)> Prepare;
    std::function<void(const QString& Folder)> Read;
  } Sources[] = {
    {"dBase memo file", "adr.dbt", [](const QString& F) { WriteFile(F + "/adr.dbf", DBaseWithMemo()); },
     [](const QString& F) {
       TDataSet D;
       ReadDbfFile(F + "/adr.dbf", D);
     }},
    {"FoxPro memo file", "adr.fpt", [](const QString& F) { WriteFile(F + "/adr.dbf", FoxProWithMemo()); },
     [](const QString& F) {
       TDataSet D;
       ReadDbfFile(F + "/adr.dbf", D);
     }},
    {"dBase file", "adr.dbf", [](const QString&) {},
     [](const QString& F) {
       TDataSet D;
       ReadDbfFile(F + "/adr.dbf", D);
     }},
    {"text file", "kunden.csv", [](const QString&) {},
     [](const QString& F) {
       TDataSet D;
       ReadTextFile(F + "/kunden.csv", D);
     }},
    {"schema.ini", "schema.ini",
     [](const QString& F) { WriteFile(F + "/kunden.csv", "Name;Ort\r\nIda;Ulm\r\n"); },
     [](const QString& F) {
       TDataSet D;
       ReadTextFile(F + "/kunden.csv", D);
     }},
    {"text source of a document", "kunden.txt", [](const QString&) {},
     [](const QString& F) { OpenSourceConnection(dskText, F + "/kunden.txt", QString(), nullptr); }},
    {"workbook of a document", "kunden.xls", [](const QString&) {},
     [](const QString& F) { OpenSourceConnection(dskExcel97, F + "/kunden.xls", QString(), nullptr); }},
  };
  int n = 0;
  for (const auto& S : Sources)
    for (const auto& K : NotAFileCases) {
      SCOPED_TRACE(std::string(S.Name) + " as " + K.Name);
      const QString folder = Dir.filePath(QString::number(++n));
      ASSERT_TRUE(QDir().mkpath(folder));
      S.Prepare(folder);
      const QString noFile = folder + '/' + S.NoFile;
      ASSERT_TRUE(MakeNotAFile(K.Kind, noFile));
      EXPECT_EXIT(ExitWithinLimits([&] { return Refused([&] { S.Read(folder); }, noFile); }),
                  testing::ExitedWithCode(0), "");
    }
}

} // namespace printing_not_a_file_source_test_cases
