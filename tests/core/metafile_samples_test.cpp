#include "LocalizerEnv.h"

#include "core/Exception.h"
#include "core/VXMetaFile.h"
#include "platform/CanvasPainter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <gtest/gtest.h>

namespace core_metafile_samples_test_cases {

// Metafiles made by other programs (tests/data/metafile, with their
// licences): each loads or is refused as a picture file should be, plays
// without fault, and is compared with the rendering that came with it.
namespace {

QString DataDir() { return QStringLiteral(QUIRA_TEST_DATA "/metafile"); }

struct Score
{
  double All = 0;
  double Ink = 0; // over the reference's non-white pixels
};

// Share of pixels of A that have a pixel within 64 in every channel among
// the 3 x 3 neighbours of the same place in B.
Score Compare(const QImage& Ours, const QImage& Ref)
{
  const QImage A = Ours.convertToFormat(QImage::Format_RGB32);
  const QImage B = Ref.convertToFormat(QImage::Format_RGB32);
  int64_t Match = 0, Total = 0, InkMatch = 0, InkTotal = 0;
  for (int y = 0; y < B.height(); ++y)
    for (int x = 0; x < B.width(); ++x) {
      const QRgb R = B.pixel(x, y);
      bool Found = false;
      for (int dy = -1; dy <= 1 && !Found; ++dy)
        for (int dx = -1; dx <= 1 && !Found; ++dx) {
          if (!A.valid(x + dx, y + dy))
            continue;
          const QRgb P = A.pixel(x + dx, y + dy);
          Found = std::abs(qRed(P) - qRed(R)) <= 64 && std::abs(qGreen(P) - qGreen(R)) <= 64 &&
                  std::abs(qBlue(P) - qBlue(R)) <= 64;
        }
      ++Total;
      Match += Found;
      const bool White = qRed(R) > 245 && qGreen(R) > 245 && qBlue(R) > 245;
      if (!White) {
        ++InkTotal;
        InkMatch += Found;
      }
    }
  return {Total ? double(Match) / Total : 1.0, InkTotal ? double(InkMatch) / InkTotal : 1.0};
}

struct Sample
{
  QString Path;
  QString Reference;
};

std::vector<Sample> Samples()
{
  std::vector<Sample> Out;
  for (const char* Kind : {"wmf", "emf"})
    for (const char* Folder : {"made", "corpus"}) {
      const QDir D(DataDir() + QStringLiteral("/%1/%2").arg(QLatin1String(Kind), QLatin1String(Folder)));
      for (const QString& F :
           D.entryList({QStringLiteral("*.%1").arg(QLatin1String(Kind))}, QDir::Files, QDir::Name)) {
        const QString Path = D.filePath(F);
        QString Ref = Path + QStringLiteral("-records.png");
        if (!QFile::exists(Ref))
          Ref = Path + QStringLiteral(".png");
        Out.push_back({Path, Ref});
      }
    }
  return Out;
}

bool Placeable(const QString& Path)
{
  QFile F(Path);
  if (!F.open(QIODevice::ReadOnly))
    return false;
  const QByteArray H = F.read(4);
  return H == QByteArray::fromHex("d7cdc69a");
}

} // namespace

TEST(MetafileSamples, LoadPlayAndScore)
{
  TLocalizerEnv Env;
  const auto List = Samples();
  ASSERT_GE(List.size(), 40u) << "samples missing under " << DataDir().toStdString();
  QFile Out(QStringLiteral(QUIRA_TEST_OUT "/metafile-scores.txt"));
  ASSERT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QTextStream Table(&Out);
  QDir().mkpath(QStringLiteral(QUIRA_TEST_OUT "/metafile-samples"));
  for (const Sample& S : List) {
    const QString Name = QFileInfo(S.Path).fileName();
    SCOPED_TRACE(Name.toStdString());
    TVXMetaFile M;
    const bool Wmf = S.Path.endsWith(QLatin1String(".wmf"));
    try {
      M.LoadFromFile(S.Path);
    } catch (const Exception& E) {
      // Only metafiles without the placeable header may be refused.
      EXPECT_TRUE(Wmf && !Placeable(S.Path)) << E.Message().toStdString();
      EXPECT_EQ(E.Message(), QStringLiteral("falsches WMF Format"));
      Table << Name << "\trefused\n";
      continue;
    }
    EXPECT_FALSE(Wmf && !Placeable(S.Path)) << "a metafile without placeable header was taken";
    const QImage Ref(S.Reference);
    ASSERT_FALSE(Ref.isNull()) << S.Reference.toStdString();
    platform::ImageCanvas C(Ref.width(), Ref.height());
    M.Draw(C, Ref.width() / 2, Ref.height() / 2, Ref.width(), Ref.height(), 0);
    const QImage Ours = C.Snapshot();
    const Score Sc = Compare(Ours, Ref);
    Table << Name << "\t" << QString::number(Sc.All * 100, 'f', 1) << "\t"
          << QString::number(Sc.Ink * 100, 'f', 1) << "\n";
    QImage Side(Ref.width() * 2, Ref.height(), QImage::Format_RGB32);
    QPainter P(&Side);
    P.drawImage(0, 0, Ours);
    P.drawImage(Ref.width(), 0, Ref);
    P.end();
    Side.save(QStringLiteral(QUIRA_TEST_OUT "/metafile-samples/%1.png").arg(Name));
    // A turned and a shrunk drawing must play as cleanly.
    platform::ImageCanvas Small(256, 256);
    M.Draw(Small, 128, 128, 200, 150, 30);
  }
}

TEST(MetafileSamples, BrokenFilesAreRefusedAsPictureFiles)
{
  TLocalizerEnv Env;
  for (const char* Kind : {"wmf", "emf"}) {
    const QDir D(DataDir() + QStringLiteral("/%1/broken").arg(QLatin1String(Kind)));
    const QStringList Files = D.entryList(QDir::Files);
    ASSERT_FALSE(Files.isEmpty());
    for (const QString& F : Files) {
      SCOPED_TRACE(F.toStdString());
      TVXMetaFile M;
      try {
        M.LoadFromFile(D.filePath(F));
        ADD_FAILURE() << "accepted";
      } catch (const Exception& E) {
        EXPECT_TRUE(E.Message() == QStringLiteral("falsches WMF Format") ||
                    E.Message() == QStringLiteral("falsches EMF Format"))
          << E.Message().toStdString();
      }
      EXPECT_TRUE(M.IsEmpty());
      // From a document the same bytes play as far as they go.
      QFile In(D.filePath(F));
      ASSERT_TRUE(In.open(QIODevice::ReadOnly));
      TVXMetaFile Doc;
      try {
        Doc.LoadFromStream(In, In.size());
      } catch (const Exception&) {
        continue;
      }
      platform::ImageCanvas C(256, 256);
      Doc.Draw(C, 128, 128, 256, 256, 0);
      Doc.Draw(C, 128, 128, 256, 256, 30);
    }
  }
}
} // namespace core_metafile_samples_test_cases
