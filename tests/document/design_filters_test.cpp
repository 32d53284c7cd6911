// Picture filter commands of a design: one undo item each, the picture
// written in its own format, undo back to the former bytes, modified, and
// the filtered picture in a saved document.
#include "DocFileWindow.h"
#include "design_fixture.h"

#include "core/Exception.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/EtikettFiler.h"
#include "pictures/DIBFilter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace document_design_filters_test_cases {

namespace {

// The editor's side with a filter dialog that turns the picture white
// (brightness +1) on OK.
class FilterHost : public FakeDesignHost
{
public:
  std::vector<int> KindsShown;
  std::vector<QSize> SizesShown;
  bool ExecutePictureFilterDlg(int Kind, platform::Dib& DIB) override
  {
    KindsShown.push_back(Kind);
    SizesShown.push_back(QSize(DIB.Width(), DIB.Height()));
    if (!DialogOk)
      return false;
    DIBFilterHKIG(DIB, 1, 0, 0, 1);
    return true;
  }
};

QImage Pattern(int W, int H)
{
  QImage img(W, H, QImage::Format_RGB32);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      img.setPixel(x, y, qRgb(x * 20 % 256, y * 30 % 256, 90));
  return img;
}

QString WriteFile(QTemporaryDir& Dir, const QString& Name, const QImage& Img, const char* Format)
{
  const QString path = Dir.filePath(Name);
  EXPECT_TRUE(Img.save(path, Format));
  return path;
}

QByteArray StoreStream(TZRTRotate90DIB& P)
{
  QBuffer b;
  b.open(QIODevice::ReadWrite);
  P.SaveToStream(b);
  return b.data();
}

bool AllWhite(const QImage& Img)
{
  for (int y = 0; y < Img.height(); ++y)
    for (int x = 0; x < Img.width(); ++x)
      if ((Img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
        return false;
  return true;
}

class DesignFilters : public ::testing::Test
{
protected:
  TSettingsEnv Env;
  FakeServices Fakes;
  FakeDocumentContext Ctx;
  FilterHost Host;
  TEinzelEtikett Design{&Ctx, &Host};
  QTemporaryDir Dir;

  TBild32* AddPicture(const QString& File)
  {
    auto b = std::make_unique<TBild32>(&Ctx);
    EXPECT_TRUE(b->LoadFromFile(File));
    b->SetCenterX(30);
    b->SetCenterY(30);
    b->SetWidth(20);
    b->SetHeight(15);
    TBild32* raw = b.get();
    Design.AddFigure(std::move(b), false);
    Design.UndoList.Clear();
    Design.SetModified(false);
    return raw;
  }
};

} // namespace

TEST_F(DesignFilters, OneItemPerCommandAndUndoRestoresTheBytes)
{
  TBild32* pic = AddPicture(WriteFile(Dir, QStringLiteral("bild.png"), Pattern(24, 16), "PNG"));
  Design.SelectFigure(0);
  ASSERT_TRUE(Design.IsBitmapSelected());
  const QByteArray before = StoreStream(*pic->Picture);

  struct Cmd
  {
    void (TEinzelEtikett::*Fn)();
    int Kind;
  };
  for (const Cmd& c : {Cmd{&TEinzelEtikett::FilterHKIG, 0}, Cmd{&TEinzelEtikett::FilterHSL, 1},
                       Cmd{&TEinzelEtikett::FilterSWCol, 2}}) {
    Design.DeselectAll();
    Design.SelectFigure(0);
    const QByteArray prev = StoreStream(*pic->Picture);
    (Design.*c.Fn)();
    ASSERT_FALSE(Host.KindsShown.empty());
    EXPECT_EQ(Host.KindsShown.back(), c.Kind);
    EXPECT_EQ(Host.SizesShown.back(), QSize(24, 16));
    EXPECT_TRUE(Design.Modified);
    ASSERT_EQ(Design.UndoList.Count(), 1);
    EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Bildänderung"));
    EXPECT_TRUE(AllWhite(pic->Picture->DIB.Image()));
    // The store keeps a PNG file of the filtered picture.
    EXPECT_EQ(pic->Picture->Extension, QByteArray(".png"));
    EXPECT_TRUE(pic->Picture->HasFile);
    EXPECT_TRUE(AllWhite(QImage::fromData(pic->Picture->FileBytes, "PNG")));
    Design.Undo();
    EXPECT_EQ(Design.UndoList.Count(), 0);
    EXPECT_EQ(StoreStream(*pic->Picture), prev);
    EXPECT_EQ(Design.GetSelectedCount(), 0);
  }
  EXPECT_EQ(StoreStream(*pic->Picture), before);
  EXPECT_FALSE(AllWhite(pic->Picture->DIB.Image()));
}

// Undone, a photo comes back as it showed before its filter, whatever
// shape its box has: one placed upright (EXIF orientation 6) in a box wider
// than tall stands, one of an older document that shows lying lies.
TEST_F(DesignFilters, UndoneAPhotoShowsTurnedAsBefore)
{
  const QString photo = QStringLiteral(QUIRA_TEST_DATA "/pictures/orientation/exif_orientation_6.jpg");
  for (const bool upright : {true, false}) {
    SCOPED_TRACE(upright ? "upright" : "lying");
    // A box of 20 x 15 mm: the shape of the photo's pixels as they lie.
    TBild32* pic = AddPicture(photo);
    if (!upright)
      pic->Picture->LoadFromStream(StoreStream(*pic->Picture), TStoredTurn::AsStored(false));
    const QSize shown = upright ? QSize(48, 64) : QSize(64, 48);
    ASSERT_EQ(QSize(pic->Picture->GetWidth(), pic->Picture->GetHeight()), shown);
    const QImage before = pic->Picture->DIB.Image();
    Design.DeselectAll();
    Design.SelectFigure(Design.GetFigureCount() - 1);
    Design.FilterHKIG();
    ASSERT_TRUE(AllWhite(pic->Picture->DIB.Image()));
    Design.Undo();
    EXPECT_EQ(pic->Picture->Upright, upright);
    EXPECT_EQ(QSize(pic->Picture->GetWidth(), pic->Picture->GetHeight()), shown);
    EXPECT_EQ(pic->Picture->DIB.Image(), before);
  }
}

TEST_F(DesignFilters, CancelAndOtherSelectionsChangeNothing)
{
  TBild32* pic = AddPicture(WriteFile(Dir, QStringLiteral("bild.jpg"), Pattern(20, 20), "JPG"));
  const QByteArray before = StoreStream(*pic->Picture);
  // Nothing selected: no dialog.
  Design.FilterHKIG();
  EXPECT_TRUE(Host.KindsShown.empty());
  Design.SelectFigure(0);
  Host.DialogOk = false;
  Design.FilterSWCol();
  EXPECT_EQ(Host.KindsShown.size(), 1u);
  EXPECT_EQ(Design.UndoList.Count(), 0);
  EXPECT_FALSE(Design.Modified);
  EXPECT_EQ(StoreStream(*pic->Picture), before);
  // Two pictures selected: nothing.
  AddPicture(WriteFile(Dir, QStringLiteral("b2.png"), Pattern(4, 4), "PNG"));
  Design.SelectFigure(0);
  Design.SelectFigure(1);
  EXPECT_FALSE(Design.IsBitmapSelected());
  Host.DialogOk = true;
  Design.FilterHSL();
  EXPECT_EQ(Host.KindsShown.size(), 1u);
}

TEST_F(DesignFilters, WrittenInThePicturesOwnFormatOrAsPng)
{
  TBild32* jpg = AddPicture(WriteFile(Dir, QStringLiteral("foto.JPG"), Pattern(20, 20), "JPG"));
  Design.SelectFigure(0);
  Design.FilterHKIG();
  EXPECT_EQ(jpg->Picture->Extension, QByteArray(".jpg"));
  EXPECT_TRUE(jpg->Picture->FileBytes.startsWith("\xFF\xD8"));
  EXPECT_TRUE(AllWhite(QImage::fromData(jpg->Picture->FileBytes)));

  // An extension out of a document that is no plain one never reaches a
  // file name; PNG is written instead.
  TBild32* odd = AddPicture(WriteFile(Dir, QStringLiteral("odd.png"), Pattern(8, 8), "PNG"));
  odd->Picture->Extension = QByteArray("/../../x.png");
  Design.DeselectAll();
  Design.SelectFigure(1);
  Design.FilterHKIG();
  EXPECT_EQ(odd->Picture->Extension, QByteArray(".png"));
  EXPECT_TRUE(odd->Picture->FileBytes.startsWith("\x89PNG"));
}

TEST_F(DesignFilters, SavedDocumentShowsTheFilteredPicture)
{
  QTemporaryDir dir;
  TestDocumentWindow w;
  w.Designs[0] = std::make_unique<TEinzelEtikett>(&w.Ctx, &Host);
  w.SetActiveDesign(0);
  TEinzelEtikett& d = w.Design(0);
  auto b = std::make_unique<TBild32>(&w.Ctx);
  ASSERT_TRUE(b->LoadFromFile(WriteFile(dir, QStringLiteral("s.png"), Pattern(12, 10), "PNG")));
  b->SetCenterX(20);
  b->SetCenterY(20);
  b->SetWidth(10);
  b->SetHeight(10);
  d.AddFigure(std::move(b), false);
  d.UndoList.Clear();
  d.SelectFigure(0);
  d.FilterHKIG();
  ASSERT_EQ(d.UndoList.Count(), 1);
  const QString path = dir.filePath(QStringLiteral("f.lzq"));
  {
    TEtikettFiler f(w);
    ASSERT_TRUE(f.Save(path));
  }
  TestDocumentWindow back;
  {
    TEtikettFiler f(back);
    f.Load(path);
  }
  auto* loaded = dynamic_cast<TBild32*>(back.Design(0).GetFigure(0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->PictureWidth(), 12);
  EXPECT_TRUE(AllWhite(loaded->Picture->DIB.Image()));
}
} // namespace document_design_filters_test_cases
