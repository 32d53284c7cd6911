// Documents, their previews and picture figures named by something that is
// no regular file (a link to /dev/zero, a pipe, a folder): refused with the
// message that says so, never read without end nor waited on. Each case
// runs in a child under a memory and a time limit (PeakMemory.h).
#include "DocFileWindow.h"

#include "common/FakeServices.h"
#include "common/PeakMemory.h"
#include "common/NotAFile.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "document/Bild32.h"
#include "document/DocumentPreview.h"
#include "document/EtikettFiler.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <functional>

namespace document_not_a_file_test_cases {

using peak_memory::ExitWithinLimits;
using not_a_file::MakeNotAFile;
using not_a_file::Report;
using not_a_file::NotAFileCases;

namespace {

// Loading Name as a document raises the message that it is no file.
bool DocumentRefused(const QString& Name)
{
  TestDocumentWindow W;
  try {
    TEtikettFiler(W).Load(Name);
  } catch (const Exception& E) {
    return Report(E.Message() == NotAFileMessage(Name), E.Message());
  }
  return Report(false, "loaded");
}

// The picture figure warns that it is no file and keeps what it had.
bool PictureRefused(const QString& Name)
{
  FakeServices Fakes;
  FakeDocumentContext Ctx;
  TBild32 Picture(&Ctx);
  const bool loaded = Picture.LoadFromFile(Name);
  return Report(!loaded && Fakes.Messages->Texts() == QStringList{NotAFileMessage(Name)},
                Fakes.Messages->Texts().join('|'));
}

} // namespace

TEST(NotAFile, DocumentsPreviewsAndPicturesRefuseWhatIsNoFile)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ResetLocalizer();
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const struct
  {
    const char* Reader;
    const char* Name;
    std::function<bool(const QString&)> Refused;
  } Readers[] = {
    {"document", "Kunde.lzq", DocumentRefused},
    {"preview", "Kunde.lzq",
     [](const QString& Name) {
       QImage Bitmap(40, 40, QImage::Format_RGB32);
       return Report(!RenderDocumentPreview(Bitmap, Name), "drawn");
     }},
    {"raster picture", "Bild.jpg", PictureRefused},
    {"metafile picture", "Bild.wmf", PictureRefused},
  };
  for (const auto& R : Readers)
    for (const auto& S : NotAFileCases) {
      SCOPED_TRACE(std::string(R.Reader) + ", " + S.Name);
      const QString Name =
        Dir.filePath(QStringLiteral("%1-%2").arg(R.Reader).arg(int(S.Kind))) + '/' + R.Name;
      ASSERT_TRUE(QDir().mkpath(QFileInfo(Name).absolutePath()));
      ASSERT_TRUE(MakeNotAFile(S.Kind, Name));
      EXPECT_EXIT(ExitWithinLimits([&] { return R.Refused(Name); }), testing::ExitedWithCode(0), "");
    }
}

} // namespace document_not_a_file_test_cases
