// Pictures of document files for the open dialog: documents written by the
// program, documents patched by hand around their records, damaged and
// foreign files, and the cache in front of the reader.
#include "DocFileWindow.h"

#include "common/FakeServices.h"
#include "core/Colour.h"
#include "core/KVCompoundFile.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "document/DocumentPreview.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/Linie.h"
#include "document/Rechteck.h"
#include "pictures/ThumbManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <cmath>
#include <ctime>
#include <utime.h>

namespace document_preview_test_cases {

namespace {

// Keeps the pictures in memory and counts what the preview asks of it.
class CountingCache : public TThumbCache
{
public:
  struct TKept
  {
    TThumbFileVersion Version;
    QImage Picture;
  };
  QHash<QString, TKept> Kept;
  int Gets = 0, Hits = 0, Puts = 0;
  bool Get(const QString& N, const TThumbFileVersion& V, QImage& P) override
  {
    ++Gets;
    const auto It = Kept.constFind(N);
    if (It == Kept.constEnd() || !(It->Version == V))
      return false;
    P = It->Picture;
    ++Hits;
    return true;
  }
  void Put(const QString& N, const TThumbFileVersion& V, const QImage& P) override
  {
    ++Puts;
    Kept.insert(N, {V, P});
  }
};

class Preview : public ::testing::Test
{
protected:
  FakeServices Fakes;
  QTemporaryDir Dir;
  CountingCache Cache;
  TestDocumentWindow W;

  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    SetThumbCache(&Cache);
    Stock(80, 40);
  }
  void TearDown() override
  {
    SetThumbCache(nullptr);
    // No preview shows a message of its own.
    EXPECT_TRUE(Fakes.Messages->Shown.isEmpty()) << Fakes.Messages->Texts().join('|').toStdString();
  }

  void Stock(float Wd, float H, bool Quer = false, const QString& Vorlage = QString())
  {
    TEtikett& E = W.Stock;
    E.SetBezeichnung(QStringLiteral("Test"));
    E.SetVorlage(Vorlage);
    E.SetBreite(Wd);
    E.SetHoehe(H);
    E.SetAnzahlX(Vorlage.isEmpty() ? 2 : 1);
    E.SetAnzahlY(Vorlage.isEmpty() ? 5 : 1);
    E.SetQuer(Quer);
  }

  QString Path(const char* Name) { return Dir.filePath(QString::fromLatin1(Name)); }

  TRechteck* Rect(int Design, double CX, double CY, double Wd, double H, TColor Fill, double Angle = 0)
  {
    auto R = std::make_unique<TRechteck>(&W.Ctx);
    R->SetCenterX(CX);
    R->SetCenterY(CY);
    R->SetWidth(Wd);
    R->SetHeight(H);
    R->SetAngle(Angle);
    R->SetFillColor(Fill);
    R->PenColor = Fill;
    TRechteck* P = R.get();
    W.Design(Design).AddFigure(std::move(R), false);
    return P;
  }

  QByteArray Bytes()
  {
    TMemoryStream Out;
    TEtikettFiler F(W);
    F.SetStream(&Out);
    F.WriteDocument();
    return Out.buffer();
  }

  static QByteArray Record(TFigure& Fig)
  {
    TMemoryStream Out;
    TEtikettFiler F(nullptr, &Out);
    Fig.SaveToFiler(F);
    return Out.buffer();
  }

  QString Write(const char* Name, const QByteArray& B)
  {
    QFile F(Path(Name));
    EXPECT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(B);
    return F.fileName();
  }

  // The picture at the reader's own scale (one label, no cache).
  static QImage Render(const QByteArray& B, int Size = 400, bool* Result = nullptr)
  {
    QImage I(Size, Size, QImage::Format_RGB32);
    TMemoryStream S(B);
    const bool R = RenderDocumentPreview(I, S);
    if (Result)
      *Result = R;
    return I;
  }

  // The pixel of a point of the label (mm), the label LabelW mm wide.
  static QRgb At(const QImage& I, float LabelW, float X, float Y)
  {
    const double S = (I.width() - 1) / double(LabelW);
    return I.pixel(int(std::lround(X * S)), int(std::lround(Y * S))) & 0xFFFFFF;
  }

  static void Save(const QImage& I, const char* Name)
  {
    EXPECT_TRUE(I.save(QStringLiteral(QUIRA_TEST_OUT "/") + QLatin1String(Name)));
  }
};

constexpr QRgb Red = 0xFF0000, Blue = 0x0000FF, White = 0xFFFFFF;

} // namespace

TEST_F(Preview, LandscapeLabelFitsTheBitmapAndComesFromTheCacheTheSecondTime)
{
  Stock(100, 50, true);
  // Turned, the label is 50 wide and 100 high.
  Rect(0, 25, 25, 20, 20, clRed);
  const QString File = Path("quer.lzq");
  TEtikettFiler(W).Save(File);

  QImage B(400, 400, QImage::Format_RGB32);
  ASSERT_TRUE(DrawDocumentThumbnail(B, File));
  EXPECT_NEAR(B.width(), 200, 2);
  EXPECT_EQ(B.height(), 400);
  EXPECT_EQ(B.pixel(100, 100) & 0xFFFFFF, Red);
  EXPECT_EQ(B.pixel(100, 300) & 0xFFFFFF, White);
  EXPECT_EQ(Cache.Puts, 1);
  Save(B, "preview_landscape.png");

  // Unchanged, the file is not read again: the picture comes from the
  // cache (a picture of its own kept there shows).
  const QDateTime Date = QFileInfo(File).lastModified();
  QImage Marker(B.size(), QImage::Format_RGB32);
  Marker.fill(Qt::green);
  Cache.Kept[File].Picture = Marker;
  QImage Again(400, 400, QImage::Format_RGB32);
  ASSERT_TRUE(DrawDocumentThumbnail(Again, File));
  EXPECT_EQ(Again, Marker);
  EXPECT_EQ(Cache.Hits, 1);
  EXPECT_EQ(Cache.Puts, 1);
  const auto Rewrite = [&](const QByteArray& Bytes) {
    const qint64 Changed = TThumbFileVersion::Stat(File).ChangeNs;
    // Once the file system's coarse clock has ticked, as a later write.
    for (int I = 0; I < 1000 && TThumbFileVersion::Stat(File).ChangeNs == Changed; ++I) {
      QThread::msleep(1);
      Write("quer.lzq", Bytes);
      QFile F(File);
      ASSERT_TRUE(F.open(QIODevice::ReadWrite));
      ASSERT_TRUE(F.setFileTime(Date, QFileDevice::FileModificationTime));
    }
  };
  // Overwritten with rubbish of its size under the same date (a tool that
  // keeps dates): read again.
  Rewrite(QByteArray(QFileInfo(File).size(), 'x'));
  ASSERT_TRUE(DrawDocumentThumbnail(Again, File));
  EXPECT_NE(Again.pixel(Again.width() / 4, 100) & 0xFFFFFF, Red);
  EXPECT_NE(Again, Marker);
  EXPECT_EQ(Cache.Hits, 1);
  EXPECT_EQ(Cache.Puts, 2);
  // Of another size under the same date (another file copied over it with
  // its date, as `cp -p` does): read again.
  Cache.Kept[File].Picture = Marker;
  Rewrite(QByteArray(5000, 'x'));
  ASSERT_TRUE(DrawDocumentThumbnail(Again, File));
  EXPECT_NE(Again, Marker);
  EXPECT_EQ(Cache.Hits, 1);
  EXPECT_EQ(Cache.Puts, 3);
}

// The program's store keeps a preview from one run to the next (a new
// store object over the same file stands for the next run) for as long as
// the file stays as it is: its date, its size and its change time; a
// damaged store is only a miss.
TEST_F(Preview, TheThumbnailStoreKeepsAPictureForOneVersionOfTheFile)
{
  TRechteck* R = Rect(0, 20, 20, 30, 20, clRed);
  const QString File = Path("store.lzq");
  TEtikettFiler(W).Save(File);
  const QByteArray RedDoc = Bytes();
  const QString Store = Path("KVTHUMB.DAT");
  // The rectangle in blue: what the file holds from the second run on.
  R->SetFillColor(clBlue);
  R->PenColor = clBlue;
  const QByteArray BlueDoc = Bytes();

  auto Draw = [&](QImage& B) {
    TThumbManager M(Store);
    TThumbFileCache C(&M);
    SetThumbCache(&C);
    B = QImage(200, 200, QImage::Format_RGB32);
    const bool R = DrawDocumentThumbnail(B, File);
    SetThumbCache(&Cache);
    return R;
  };
  // The label is 80 x 40 mm: 200 x 100 pixels, 2.5 pixels a millimetre.
  auto Colour = [](const QImage& B) {
    const QColor C = B.pixelColor(50, 50);
    return C.red() > 200 && C.green() < 80 && C.blue() < 80   ? Red
           : C.blue() > 200 && C.red() < 80 && C.green() < 80 ? Blue
           : C.green() > 200 && C.red() < 80 && C.blue() < 80 ? 0x00FF00u
                                                              : White;
  };
  auto SetDate = [&](const QDateTime& D) {
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    ASSERT_TRUE(F.setFileTime(D, QFileDevice::FileModificationTime));
  };
  // Written once the file system's coarse clock has ticked, as a later
  // write is, and given back Date.
  auto Rewrite = [&](const QByteArray& Doc, const QDateTime& D) {
    const qint64 Changed = TThumbFileVersion::Stat(File).ChangeNs;
    for (int I = 0; I < 1000 && TThumbFileVersion::Stat(File).ChangeNs == Changed; ++I) {
      QThread::msleep(1);
      Write("store.lzq", Doc);
      SetDate(D);
    }
  };

  QImage B;
  ASSERT_TRUE(Draw(B));
  EXPECT_EQ(Colour(B), Red);
  ASSERT_GE(QFileInfo(Store).size(), 6144);
  const QDateTime Date = QFileInfo(File).lastModified();

  // The next run, the file unchanged: what the store keeps for it shows (a
  // green picture put there in its place).
  {
    QImage Green(200, 100, QImage::Format_RGB32);
    Green.fill(Qt::green);
    TThumbManager(Store).StoreThumbnail(File, Green, TThumbFileVersion::Of(File));
  }
  ASSERT_TRUE(Draw(B));
  EXPECT_EQ(Colour(B), 0x00FF00u) << "the picture was drawn again instead of coming from the store";

  // Rewritten under the same date and size (a tool that keeps dates): the
  // next run draws what the file holds now.
  ASSERT_EQ(BlueDoc.size(), QFileInfo(File).size());
  Rewrite(BlueDoc, Date);
  ASSERT_EQ(QFileInfo(File).lastModified(), Date);
  ASSERT_TRUE(Draw(B));
  EXPECT_EQ(Colour(B), Blue) << "the store showed the file that was replaced";
  // Another file copied over it with its date (`cp -p`, an unpacked
  // archive): drawn again.
  Rewrite(BlueDoc + QByteArray(10, '\0'), Date);
  ASSERT_TRUE(Draw(B));
  EXPECT_EQ(Colour(B), Blue);

  // A new date: drawn again and kept under that date.
  Rewrite(BlueDoc, Date.addSecs(60));
  ASSERT_TRUE(Draw(B));
  EXPECT_EQ(Colour(B), Blue);

  // A damaged store: a miss, the document is drawn all the same.
  Rewrite(RedDoc, Date.addSecs(120));
  {
    QFile F(Store);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(QByteArray(6144, 'x'));
  }
  ASSERT_TRUE(Draw(B));
  EXPECT_EQ(Colour(B), Red);
  EXPECT_EQ(Cache.Gets, 0);
}

// The store keys a picture by the file's exact path and its date in UTC:
// two files whose names differ only by case, and one file saved in both runs
// of the hour that repeats when the clocks go back, are each drawn as they
// are. A lookup that misses leaves the store as it was.
TEST_F(Preview, TheStoreTellsLookAlikeNamesAndTheRepeatedHourApart)
{
  TRechteck* R = Rect(0, 20, 20, 30, 20, clRed);
  const QByteArray RedDoc = Bytes();
  R->SetFillColor(clBlue);
  R->PenColor = clBlue;
  const QByteArray BlueDoc = Bytes();
  const QString Store = Path("KVTHUMB.DAT");

  auto Colour = [&](const QString& File) {
    TThumbManager M(Store);
    TThumbFileCache C(&M);
    SetThumbCache(&C);
    QImage B(200, 200, QImage::Format_RGB32);
    const bool Drawn = DrawDocumentThumbnail(B, File);
    SetThumbCache(&Cache);
    EXPECT_TRUE(Drawn) << File.toStdString();
    const QColor P = B.pixelColor(50, 50);
    return P.red() > 200 && P.green() < 80 && P.blue() < 80   ? Red
           : P.blue() > 200 && P.red() < 80 && P.green() < 80 ? Blue
                                                              : White;
  };
  auto SetDate = [](const QString& File, const QDateTime& D) {
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    ASSERT_TRUE(F.setFileTime(D, QFileDevice::FileModificationTime));
  };
  auto StoreBytes = [&] {
    QFile F(Store);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  };

  // Unpacked or copied with their dates: the same date to the second.
  const QDateTime Summer(QDate(2026, 6, 1), QTime(10, 0), Qt::UTC);
  const QString Upper = Write("Etikett.lzq", RedDoc);
  const QString Lower = Write("etikett.lzq", BlueDoc);
  SetDate(Upper, Summer);
  SetDate(Lower, Summer);
  EXPECT_EQ(Colour(Upper), Red);
  EXPECT_EQ(Colour(Lower), Blue) << "the other file's picture was shown";
  EXPECT_EQ(Colour(Upper), Red);

  // Nothing is kept for a file that was never shown: the lookup changes no
  // byte of the store and leaves no journal.
  {
    const QByteArray Before = StoreBytes();
    TThumbManager M(Store);
    TThumbFileCache C(&M);
    QImage P;
    TThumbFileVersion Unknown;
    Unknown.Date = TThumbManager::FileDate(Summer);
    Unknown.Size = 100;
    EXPECT_FALSE(C.Get(Path("neu/unbekannt.lzq"), Unknown, P));
    EXPECT_FALSE(C.Get(Path("ETIKETT.lzq"), TThumbFileVersion::Of(Upper), P));
    EXPECT_EQ(StoreBytes(), Before);
    EXPECT_FALSE(QFile::exists(TKVCompoundFile::JournalName(Store)));
  }

  // The night the clocks go back in Berlin: 00:30 and 01:30 UTC both read
  // 02:30 on the wall clock.
  const QByteArray OldTZ = qgetenv("TZ");
  const bool HadTZ = qEnvironmentVariableIsSet("TZ");
  qputenv("TZ", "Europe/Berlin");
  ::tzset();
  const QString Night = Write("nacht.lzq", RedDoc);
  SetDate(Night, QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC));
  const QTime FirstWallClock = QFileInfo(Night).lastModified().time();
  const auto First = Colour(Night);
  Write("nacht.lzq", BlueDoc);
  SetDate(Night, QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC));
  const QTime SecondWallClock = QFileInfo(Night).lastModified().time();
  const auto Second = Colour(Night);
  if (HadTZ)
    qputenv("TZ", OldTZ);
  else
    qunsetenv("TZ");
  ::tzset();
  EXPECT_EQ(FirstWallClock, QTime(2, 30));
  EXPECT_EQ(SecondWallClock, QTime(2, 30));
  EXPECT_EQ(First, Red);
  EXPECT_EQ(Second, Blue) << "the picture of the earlier save was shown";
}

TEST_F(Preview, OnlyTheFirstOfThreeDesignsIsShown)
{
  Rect(0, 20, 20, 10, 10, clRed);
  W.AddDesignTab();
  Rect(1, 60, 20, 10, 10, clBlue);
  W.AddDesignTab();
  Rect(2, 40, 30, 10, 10, clBlue);
  const QImage I = Render(Bytes());
  Save(I, "preview_three_designs.png");
  EXPECT_EQ(At(I, 80, 20, 20), Red);
  EXPECT_EQ(At(I, 80, 60, 20), White);
  EXPECT_EQ(At(I, 80, 40, 30), White);
}

TEST_F(Preview, CDRingSheetClipsEachFigureToItsRing)
{
  // The ring sheet is one label of the sheet's size; its first ring lies
  // about (62, 67) with an outer radius of 56.5 mm.
  Stock(210, 297, false, QStringLiteral("KV-7316"));
  ASSERT_GT(W.Stock.Regionen.Count(), 0);
  // A square larger than the ring with its centre on the ring: only the
  // ring's disc is filled, the corners of the square stay empty.
  Rect(0, 62, 67 - 35, 140, 140, clRed);
  // A square whose centre lies in no ring is drawn whole.
  Rect(0, 105, 200, 10, 10, clBlue);
  const QImage I = Render(Bytes());
  Save(I, "preview_cd_ring.png");
  EXPECT_EQ(At(I, 210, 62, 67 - 35), Red);
  EXPECT_EQ(At(I, 210, 62 + 40, 67), Red);
  EXPECT_NE(At(I, 210, 125, 32), Red); // inside the square, outside the ring
  EXPECT_NE(At(I, 210, 1, 1), Red);
  EXPECT_EQ(At(I, 210, 105, 200), Blue);
}

TEST_F(Preview, TurnedRectangleIsDrawnAsTheFigurePaintsItself)
{
  TRechteck* R = Rect(0, 40, 20, 50, 4, clRed, 30);
  // Where the figure itself puts its far end.
  TBmpScaleCanvas C;
  C.SetSize(321, 161);
  C.SetPixelsPerMMX(4);
  C.SetPixelsPerMMY(4);
  C.Canvas->GetBrush().Color = clWhite;
  C.Canvas->FillRect(TRect(0, 0, 321, 161));
  R->PaintTo(C);
  const TFloatPoint A = RotateFloatPoint({60, 20}, {40, 20}, 30);
  const TFloatPoint B = RotateFloatPoint({60, 20}, {40, 20}, -30);
  const QImage Own = C.Bitmap->Snapshot();
  const bool OwnA = (Own.pixel(C.XToDevice(A.X), C.YToDevice(A.Y)) & 0xFFFFFF) == Red;
  const bool OwnB = (Own.pixel(C.XToDevice(B.X), C.YToDevice(B.Y)) & 0xFFFFFF) == Red;
  ASSERT_NE(OwnA, OwnB);

  const QImage I = Render(Bytes());
  Save(I, "preview_turned_rect.png");
  EXPECT_EQ(At(I, 80, A.X, A.Y) == Red, OwnA);
  EXPECT_EQ(At(I, 80, B.X, B.Y) == Red, OwnB);
}

TEST_F(Preview, BaseCodeAheadOfARectangleAtTheTopAndInAGroup)
{
  const QByteArray Empty = Bytes().chopped(1); // without the closing code
  TRechteck Top(&W.Ctx);
  Top.SetCenterX(20);
  Top.SetCenterY(20);
  Top.SetWidth(10);
  Top.SetHeight(10);
  Top.SetFillColor(clRed);
  TFigureGroup G(&W.Ctx);
  G.CenterX = 60;
  G.CenterY = 20;
  G.Width = 10;
  G.Height = 10;
  {
    auto C = std::make_unique<TRechteck>(&W.Ctx);
    C->SetCenterX(60);
    C->SetCenterY(20);
    C->SetWidth(10);
    C->SetHeight(10);
    C->SetFillColor(clBlue);
    G.AddChild(std::move(C));
  }
  QByteArray Group = Record(G);
  const QByteArray Child = Record(*G.Children[0]);
  ASSERT_TRUE(Group.endsWith(Child));
  // The child count ahead of the child: two children, the first a bare 2.
  const qsizetype Count = Group.size() - Child.size() - 4;
  ASSERT_EQ(Group[Count - 1], char(ftInteger));
  qToLittleEndian<int32_t>(2, Group.data() + Count);
  Group.insert(Group.size() - Child.size(), char(2));

  const QByteArray Doc = Empty + char(2) + Record(Top) + Group + char(0);
  const QImage I = Render(Doc);
  Save(I, "preview_base_code.png");
  EXPECT_EQ(At(I, 80, 20, 20), Red);
  EXPECT_EQ(At(I, 80, 60, 20), Blue);

  // The loader reads the same bytes to the same figures.
  const QString File = Write("basecode.lzq", Doc);
  TestDocumentWindow Back;
  ASSERT_TRUE(TEtikettFiler(Back).Load(File));
  EXPECT_EQ(Back.Design(0).FigureList.Count(), 2);
}

// After the first design's caption a byte 13 brings a count and that many
// groups of three strings, which the picture passes over; the figures after
// them are drawn. A count beyond the file ends the picture quietly.
TEST_F(Preview, ByteThirteenAfterTheCaptionSkipsItsStringTriples)
{
  const QByteArray Empty = Bytes().chopped(1);
  TRechteck R(&W.Ctx);
  R.SetCenterX(20);
  R.SetCenterY(20);
  R.SetWidth(10);
  R.SetHeight(10);
  R.SetFillColor(clRed);
  auto Integer = [](int32_t V) {
    QByteArray B(1, char(ftInteger));
    B.append(char(V & 0xFF))
      .append(char((V >> 8) & 0xFF))
      .append(char((V >> 16) & 0xFF))
      .append(char(V >> 24));
    return B;
  };
  auto String = [](const QByteArray& Text) {
    const int32_t N = int32_t(Text.size());
    QByteArray B(1, char(ftString));
    B.append(char(N & 0xFF))
      .append(char((N >> 8) & 0xFF))
      .append(char((N >> 16) & 0xFF))
      .append(char(N >> 24));
    return B + Text;
  };
  const QByteArray Triples = QByteArray(1, char(13)) + Integer(2) + String("100001") + String("Titel1") +
                             String("Hallo") + String("100002") + String("Ort") + String("");
  const struct
  {
    const char* Name;
    QByteArray Between;
    QRgb Shown;
  } cases[] = {
    {"none", QByteArray(), Red},
    {"empty list", QByteArray(1, char(13)) + Integer(0), Red},
    {"two triples", Triples, Red},
    {"count beyond the file", QByteArray(1, char(13)) + Integer(1000000), White},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    bool Result = false;
    const QImage I = Render(Empty + c.Between + Record(R) + char(0), 400, &Result);
    EXPECT_TRUE(Result);
    EXPECT_EQ(At(I, 80, 20, 20), c.Shown);
    // The label was drawn: its outline is dark.
    EXPECT_NE(I.pixel(0, I.height() / 2) & 0xFFFFFF, White);
  }
}

TEST_F(Preview, RoundedLabelsShowRounded)
{
  W.Stock.Eckradius = 8;
  W.Stock.SetVorlage(QString());
  const QImage I = Render(Bytes());
  Save(I, "preview_rounded.png");
  // The corner pixel lies outside the rounded outline.
  EXPECT_EQ(I.pixel(1, 1) & 0xFFFFFF, White);
  EXPECT_NE(I.pixel(I.width() / 2, 0) & 0xFFFFFF, White);
}

// A file that is no document shows the empty picture, which is kept so that
// the file is not read again while it is unchanged; names that are no file
// give false and nothing is kept.
TEST_F(Preview, ForeignFilesCacheTheEmptyPicture)
{
  const QString Text = Write("notes.lzq", "Einkaufsliste: Milch, Brot");
  QImage B(100, 100, QImage::Format_RGB32);
  B.fill(Qt::black);
  EXPECT_FALSE(DrawDocumentThumbnail(B, Path("missing.lzq")));
  EXPECT_FALSE(DrawDocumentThumbnail(B, Dir.path()));
  EXPECT_EQ(Cache.Puts, 0);
  EXPECT_TRUE(DrawDocumentThumbnail(B, Text));
  EXPECT_EQ(Cache.Puts, 1);
  EXPECT_EQ(B.size(), QSize(100, 100));
  for (const QPoint P : {QPoint(0, 0), QPoint(50, 50), QPoint(99, 99)})
    EXPECT_EQ(B.pixel(P) & 0xFFFFFF, White);
  ASSERT_TRUE(Cache.Kept.contains(Text));
  EXPECT_EQ(Cache.Kept[Text].Picture.size(), QSize(100, 100));
  // The second look comes from the cache.
  QImage Again(100, 100, QImage::Format_RGB32);
  EXPECT_TRUE(DrawDocumentThumbnail(Again, Text));
  EXPECT_EQ(Cache.Hits, 1);
  EXPECT_EQ(Cache.Puts, 1);
  // A header alone, and a header followed by no label stock.
  QByteArray Doc = Bytes();
  bool Result = true;
  Render(Doc.left(18), 100, &Result);
  EXPECT_TRUE(Result); // a document that ends early keeps what was drawn
  QByteArray NoStock = Doc.left(19);
  NoStock[18] = 7;
  Render(NoStock, 100, &Result);
  EXPECT_FALSE(Result);
}

TEST_F(Preview, LabelSizesThatCannotBeDrawnEndThePicture)
{
  // The program writes no such sheet: the label width is put into the
  // bytes of a document written with a width of its own.
  const auto SingleBytes = [](float V) {
    QByteArray B(1, char(4));
    B.append(reinterpret_cast<const char*>(&V), 4);
    return B;
  };
  W.Stock.Breite = 123.25f;
  const QByteArray Written = Bytes();
  ASSERT_EQ(Written.count(SingleBytes(123.25f)), 1);
  for (float Size : {0.0f, -5.0f, std::nanf(""), INFINITY, 1e30f}) {
    QByteArray Doc = Written;
    Doc.replace(SingleBytes(123.25f), SingleBytes(Size));
    bool Result = false;
    const QImage I = Render(Doc, 100, &Result);
    EXPECT_TRUE(Result) << Size;
    EXPECT_EQ(I.pixel(50, 50) & 0xFFFFFF, White) << Size;
  }
}

// Every prefix of a document and every single damaged byte: no crash, no
// message, no exception out of the reader.
TEST_F(Preview, CutAndDamagedDocumentsNeverEscapeTheReader)
{
  Rect(0, 20, 20, 10, 10, clRed, 10);
  W.Data.Present = true;
  W.Data.Definition = QByteArray(40, 'd');
  const QByteArray Doc = Bytes();
  for (qsizetype N = 0; N < Doc.size(); ++N)
    Render(Doc.left(N), 40);
  for (qsizetype N = 9; N < Doc.size(); ++N) {
    QByteArray D = Doc;
    D[N] = char(D[N] ^ 0x5A);
    Render(D, 40);
  }
  // The data-source section is passed over: the rectangle still shows.
  EXPECT_EQ(At(Render(Doc), 80, 20, 20), Red);
  // A data-source length beyond the file.
  QByteArray Long = Doc;
  ASSERT_EQ(Doc[18], char(dsDataSource));
  qToLittleEndian<int32_t>(0x7FFFFFF0, Long.data() + 18 + 1 + 5 + 1);
  bool Result = false;
  Render(Long, 40, &Result);
  EXPECT_TRUE(Result);
}
} // namespace document_preview_test_cases
