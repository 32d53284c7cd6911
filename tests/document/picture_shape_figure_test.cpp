// A picture figure takes a picture's shape as its file says: first placed,
// a phone photo stands upright (each EXIF orientation) and a fax of 204 x 98
// dpi has the page's proportions; drawn on the window, printed to a PDF read
// back with pdftoppm, and printed while the budget withholds it, it shows
// so. A document keeps what it stored: a photo placed now stays as placed
// whatever its box, and one of an older document shows as it did there.
// The reference for each photo is ImageMagick's own reading of the file
// (`convert -auto-orient`).
#include "DocFileWindow.h"

#include "common/FakePrinter.h"
#include "common/FakeServices.h"
#include "core/PictureBudget.h"
#include "core/ScaleCanvas.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/DocumentPreview.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/Rechteck.h"
#include "platform/CanvasPrinter.h"
#include "platform/print/PrinterCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace document_picture_shape_figure_test_cases {

using namespace platform;

namespace {

QString ShapeFile(const QString& Name) { return QStringLiteral(QUIRA_TEST_DATA "/pictures/") + Name; }

QString Photo(int Orientation)
{
  return ShapeFile(QStringLiteral("orientation/exif_orientation_%1.jpg").arg(Orientation));
}

QImage Upright(int Orientation)
{
  return QImage(ShapeFile(QStringLiteral("orientation/exif_orientation_%1_upright.png").arg(Orientation)));
}

// Placed as the picture tools place a picture: loaded, its box of 100 x 100
// mm about (60, 60) shrunk to the picture's proportions.
std::unique_ptr<TBild32> Placed(TDocumentContext* Ctx, const QString& File)
{
  auto f = std::make_unique<TBild32>(Ctx);
  f->SetCenterX(60);
  f->SetCenterY(60);
  f->SetWidth(100);
  f->SetHeight(100);
  EXPECT_TRUE(f->LoadFromFile(File)) << File.toStdString();
  f->AdjustToPicture();
  return f;
}

// The colours at the middles of the four quarters of the figure's box on
// Img (PxPerMM) match those of the reference picture's quarters.
void ExpectQuartersAsIn(const QImage& Img, double PxPerMM, const TBild32& F, const QImage& Want,
                        const std::string& What)
{
  for (int q = 0; q < 4; ++q) {
    const double fx = q % 2 ? 0.75 : 0.25, fy = q / 2 ? 0.75 : 0.25;
    const QColor got = Img.pixelColor(int((F.CenterX + (fx - 0.5) * F.Width) * PxPerMM),
                                      int((F.CenterY + (fy - 0.5) * F.Height) * PxPerMM));
    const QColor want = Want.pixelColor(int(fx * Want.width()), int(fy * Want.height()));
    EXPECT_NEAR(got.red(), want.red(), 16) << What << " quarter " << q;
    EXPECT_NEAR(got.green(), want.green(), 16) << What << " quarter " << q;
    EXPECT_NEAR(got.blue(), want.blue(), 16) << What << " quarter " << q;
  }
}

QImage OnWindow(TBild32& F, FakeDocumentContext& Ctx)
{
  TBmpScaleCanvas& c = Ctx.Scaler;
  c.Bitmap->GetBrush().Color = clWhite;
  c.Bitmap->FillRect(TRect(0, 0, c.Bitmap->Width(), c.Bitmap->Height()));
  F.Paint();
  return c.Bitmap->Snapshot().convertToFormat(QImage::Format_RGB32);
}

class ShapePageDevice : public PrinterDevice
{
public:
  explicit ShapePageDevice(PrinterCanvas* C) : C(C) {}
  int GetDeviceCaps(int Index) override { return C->GetDeviceCaps(Index); }
  bool Printing() override { return true; }
  Canvas* GetCanvas() override { return C; }
  PrinterCanvas* C;
};

// Painted on a 300 dpi PDF page of 130 x 130 mm, read back at 100 dpi.
QImage ShapePrinted(const QString& Base, const std::function<void(TScaleCanvas&)>& Paint)
{
  const QString pdf = Base + QStringLiteral(".pdf");
  QFile::remove(pdf);
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QSizeF(130, 130), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrinterCanvas page(&printer);
    SetApplicationPrinter(std::make_unique<ShapePageDevice>(&page));
    TScaleCanvas s(&page);
    s.Reset(sdPrinter);
    Paint(s);
    SetApplicationPrinter(nullptr);
  }
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {"-r", "100", "-png", "-singlefile", pdf, Base});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QImage(Base + ".png").convertToFormat(QImage::Format_RGB32);
}

// The box of the dark pixels of Img.
QRectF DarkBox(const QImage& Img)
{
  QRect box;
  for (int y = 0; y < Img.height(); ++y)
    for (int x = 0; x < Img.width(); ++x)
      if (qGray(Img.pixel(x, y)) < 100)
        box |= QRect(x, y, 1, 1);
  return box;
}

} // namespace

TEST(PictureShapeFigure, FirstPlacedInTheShapeShown)
{
  FakeServices fakes;
  FakeDocumentContext ctx(130 * 4, 130 * 4, 4);
  const struct
  {
    QString File;
    double Aspect;
  } cases[] = {
    {Photo(1), 64.0 / 48},
    {Photo(2), 64.0 / 48},
    {Photo(3), 64.0 / 48},
    {Photo(4), 64.0 / 48},
    {Photo(5), 48.0 / 64},
    {Photo(6), 48.0 / 64},
    {Photo(7), 48.0 / 64},
    {Photo(8), 48.0 / 64},
    {ShapeFile(QStringLiteral("orientation/tiff_orientation_6.tif")), 48.0 / 64},
    // 8.47 x 4.08 inches, not 1728 x 400 dots.
    {ShapeFile(QStringLiteral("fax/fax_g3_204x98.tif")), (1728 / 204.0) / (400 / 98.0)},
    {ShapeFile(QStringLiteral("fax/fax_g3_204x196.tif")), (1728 / 204.0) / (800 / 196.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File.toStdString());
    const auto f = Placed(&ctx, c.File);
    EXPECT_NEAR(f->Width / f->Height, c.Aspect, c.Aspect * 0.005);
    EXPECT_NEAR(std::max(f->Width, f->Height), 100, 1e-6);
  }
  for (int o = 1; o <= 8; ++o) {
    const auto f = Placed(&ctx, Photo(o));
    ExpectQuartersAsIn(OnWindow(*f, ctx), 4, *f, Upright(o), "window " + std::to_string(o));
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

// On paper: the photo upright, and the square inch of each fax square, at
// the size the fax page is placed at. Printed again with the document's
// budget spent, the photo is decoded for the print and shows the same.
TEST(PictureShapeFigure, PrintedAsShown)
{
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
    GTEST_SKIP() << "pdftoppm is not installed";
  FakeServices fakes;
  const double px = 100 / 25.4;
  {
    FakeDocumentContext ctx(130 * 4, 130 * 4, 4);
    const auto photo = Placed(&ctx, Photo(6));
    ExpectQuartersAsIn(ShapePrinted(QStringLiteral(QUIRA_TEST_OUT "/shape_photo6"),
                                    [&](TScaleCanvas& S) { photo->PaintTo(S); }),
                       px, *photo, Upright(6), "printed");
    for (const char* fax : {"fax/fax_g3_204x98.tif", "fax/fax_g3_204x196.tif"}) {
      SCOPED_TRACE(fax);
      const auto f = Placed(&ctx, ShapeFile(QString::fromLatin1(fax)));
      const QRectF inch = DarkBox(
        ShapePrinted(QStringLiteral(QUIRA_TEST_OUT "/shape_fax"), [&](TScaleCanvas& S) { f->PaintTo(S); }));
      // One inch of 8.47 across 100 mm: 11.8 mm, 46 pixels at 100 dpi.
      EXPECT_NEAR(inch.width(), 100 / (1728 / 204.0) * px, 2);
      EXPECT_NEAR(inch.height(), inch.width(), 2);
    }
  }

  // A document's photo withheld for its budget (no store holds its pixels):
  // decoded for the print, at the size printed, upright.
  FakeDocumentContext spentCtx(130 * 4, 130 * 4, 4);
  const TPictureCharge spent(spentCtx.PictureBudget(), spentCtx.PictureBudget()->Limit());
  TBild32 withheld(&spentCtx);
  withheld.SetCenterX(60);
  withheld.SetCenterY(60);
  withheld.SetWidth(75);
  withheld.SetHeight(100);
  QFile file(Photo(6));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray stream("\4\0\0\0.jpg", 8);
  stream += file.readAll();
  withheld.Picture->LoadFromStream(stream);
  ASSERT_TRUE(withheld.Picture->Withheld());
  ExpectQuartersAsIn(ShapePrinted(QStringLiteral(QUIRA_TEST_OUT "/shape_withheld"),
                                  [&](TScaleCanvas& S) { withheld.PaintTo(S); }),
                     px, withheld, Upright(6), "printed withheld");
}

namespace {

// The picture figures of a design, those in groups too.
std::vector<TBild32*> ShapePictures(TEinzelEtikett& Design)
{
  std::vector<TBild32*> found;
  for (int i = 0; i < Design.GetFigureCount(); ++i)
    ForEachFigure(*Design.GetFigure(i), [&](TFigure& f) {
      if (auto* b = dynamic_cast<TBild32*>(&f))
        found.push_back(b);
    });
  return found;
}

QByteArray ShapeFileBytes(const QString& Path)
{
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ShapeWriteFile(const QString& Path, const QByteArray& Bytes)
{
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(Bytes), Bytes.size());
}

// The picture-kind Integer of a raster record (tag 2, 4 bytes) ahead of the
// byte count (tag 3): kind 1, and above its byte whether the turn is
// stored (0x100) and the picture shows lying (0x200).
QByteArray ShapeKindBytes(int Kind)
{
  return QByteArray("\x02", 1) + char(Kind & 0xFF) + char(Kind >> 8) + QByteArray(2, '\0') + '\x03';
}

// A label of 130 x 200 mm, 4 pixels a millimetre on the window.
void ShapeStock(TestDocumentWindow& W)
{
  W.Stock.SetBreite(130);
  W.Stock.SetHoehe(200);
}

TEinzelEtikett& ShapeLoad(TestDocumentWindow& W, const QString& Path)
{
  ShapeStock(W);
  TEtikettFiler filer(W);
  filer.Load(Path);
  return W.Design(0);
}

void ShapeSave(TestDocumentWindow& W, const QString& Path)
{
  TEtikettFiler filer(W);
  ASSERT_TRUE(filer.Save(Path));
}

} // namespace

// A photo placed now stands as it was placed, whatever shape its box takes
// afterwards (an address label's 89 x 36 mm too): saved and opened again,
// copied through the clipboard, duplicated, in a group and in the open
// dialog's preview. Its record stores the turn in the picture-kind Integer
// (0x101), above the byte that older readers keep.
TEST(PictureShapeFigure, APhotoPlacedNowStaysAsPlacedInEveryBox)
{
  FakeServices fakes;
  ResetLocalizer();
  QTemporaryDir dir;
  const struct
  {
    double W, H;
  } boxes[] = {{60, 50}, {89, 36}, {48, 64}, {50, 60}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(std::to_string(b.W) + " x " + std::to_string(b.H));
    TestDocumentWindow w(130 * 4, 200 * 4, 4);
    ShapeStock(w);
    auto f = Placed(&w.Ctx, Photo(6));
    EXPECT_NEAR(f->Width / f->Height, 0.75, 1e-6) << "placed upright";
    f->SetWidth(b.W);
    f->SetHeight(b.H);
    ExpectQuartersAsIn(OnWindow(*f, w.Ctx), 4, *f, Upright(6), "placed");
    // A duplicate in a group with a box, lower on the label.
    auto copy = f->Clone();
    copy->SetCenterY(150);
    TEinzelEtikett& d = w.Design(0);
    d.AddLoadedFigure(std::move(f));
    d.AddLoadedFigure(std::move(copy));
    auto box = std::make_unique<TRechteck>(&w.Ctx);
    box->SetCenterX(110);
    box->SetCenterY(190);
    box->SetWidth(5);
    box->SetHeight(5);
    d.AddLoadedFigure(std::move(box));
    d.DeselectAll();
    d.SelectFigure(1);
    d.SelectFigure(2);
    d.GroupSelection();
    ASSERT_EQ(d.GetFigureCount(), 2);
    ASSERT_EQ(ShapePictures(d).size(), 2u);
    const QString path = dir.filePath(QStringLiteral("Foto.lzq"));
    ShapeSave(w, path);
    const QByteArray file = ShapeFileBytes(path);
    EXPECT_EQ(file.count(ShapeKindBytes(0x101)), 2) << "the turn is not stored";

    TestDocumentWindow back(130 * 4, 200 * 4, 4);
    TEinzelEtikett& loaded = ShapeLoad(back, path);
    const std::vector<TBild32*> pictures = ShapePictures(loaded);
    ASSERT_EQ(pictures.size(), 2u);
    for (TBild32* p : pictures) {
      EXPECT_TRUE(p->Picture->Upright);
      EXPECT_DOUBLE_EQ(p->Width, b.W);
    }
    auto* first = dynamic_cast<TBild32*>(loaded.GetFigure(0));
    ASSERT_TRUE(first);
    ExpectQuartersAsIn(OnWindow(*first, back.Ctx), 4, *first, Upright(6), "reopened");
    // Duplicated.
    auto twin = first->Clone();
    EXPECT_TRUE(static_cast<TBild32&>(*twin).Picture->Upright);
    // Copied and pasted into another document.
    loaded.DeselectAll();
    loaded.SelectFigure(0);
    loaded.SelectFigure(1);
    loaded.CopyToClipboard();
    TestDocumentWindow other(130 * 4, 200 * 4, 4);
    ShapeStock(other);
    other.Design(0).PasteFromClipboard();
    const std::vector<TBild32*> pasted = ShapePictures(other.Design(0));
    ASSERT_EQ(pasted.size(), 2u);
    for (TBild32* p : pasted)
      EXPECT_TRUE(p->Picture->Upright) << "pasted";
    auto* pastedFirst = dynamic_cast<TBild32*>(other.Design(0).GetFigure(0));
    ASSERT_TRUE(pastedFirst);
    ExpectQuartersAsIn(OnWindow(*pastedFirst, other.Ctx), 4, *pastedFirst, Upright(6), "pasted");
    // The open dialog's preview of the file: 2 pixels a millimetre.
    QImage preview(260, 400, QImage::Format_RGB32);
    ASSERT_TRUE(RenderDocumentPreview(preview, path));
    ASSERT_EQ(preview.size(), QSize(260, 400));
    ExpectQuartersAsIn(preview, 2, *first, Upright(6), "preview");
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty()) << fakes.Messages->Texts().join('|').toStdString();
}

// A document of an older version stored no turn: a photo whose box has the
// shape of its pixels as they lie was placed before the program read
// orientation, and stays lying as it showed then; one placed upright comes
// back upright; a photo turned half round has one shape either way and
// comes back turned. What that decided is stored at the next save: the box
// reshaped since decides nothing.
TEST(PictureShapeFigure, ADocumentOfAnOlderVersionShowsItsPhotosAsThere)
{
  FakeServices fakes;
  ResetLocalizer();
  QTemporaryDir dir;
  const struct
  {
    int Orientation;
    double W, H;
    bool Upright;
    int Reference;
  } cases[] = {
    {6, 64, 48, false, 1}, // as an older program placed it
    {6, 48, 64, true, 6},  // placed upright
    {6, 60, 50, false, 1}, // stretched since, nearer lying
    {8, 45, 62, true, 8},  {3, 64, 48, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Orientation) + " in " + std::to_string(c.W) + " x " + std::to_string(c.H));
    TestDocumentWindow w(130 * 4, 200 * 4, 4);
    ShapeStock(w);
    auto f = Placed(&w.Ctx, Photo(c.Orientation));
    f->SetWidth(c.W);
    f->SetHeight(c.H);
    w.Design(0).AddLoadedFigure(std::move(f));
    const QString path = dir.filePath(QStringLiteral("Alt.lzq"));
    ShapeSave(w, path);
    // As an older version wrote it: the kind 1 alone.
    QByteArray file = ShapeFileBytes(path);
    ASSERT_EQ(file.count(ShapeKindBytes(0x101)), 1);
    file.replace(ShapeKindBytes(0x101), ShapeKindBytes(1));
    ShapeWriteFile(path, file);

    TestDocumentWindow back(130 * 4, 200 * 4, 4);
    auto* loaded = dynamic_cast<TBild32*>(ShapeLoad(back, path).GetFigure(0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Picture->Upright, c.Upright);
    ExpectQuartersAsIn(OnWindow(*loaded, back.Ctx), 4, *loaded, Upright(c.Reference), "reopened");
    // A copy of it (duplicated, pasted) shows the same.
    TBild32 copy(&back.Ctx);
    copy.Assign(*loaded);
    EXPECT_EQ(copy.Picture->Upright, c.Upright);

    // Saved by this version, what was decided is stored; its box turned
    // to the other shape since, it still shows so.
    const double wide = loaded->Width;
    loaded->SetWidth(loaded->Height);
    loaded->SetHeight(wide);
    const QString again = dir.filePath(QStringLiteral("Neu.lzq"));
    ShapeSave(back, again);
    EXPECT_EQ(ShapeFileBytes(again).count(ShapeKindBytes(c.Upright ? 0x101 : 0x301)), 1);
    TestDocumentWindow last(130 * 4, 200 * 4, 4);
    auto* reopened = dynamic_cast<TBild32*>(ShapeLoad(last, again).GetFigure(0));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->Picture->Upright, c.Upright);
    ExpectQuartersAsIn(OnWindow(*reopened, last.Ctx), 4, *reopened, Upright(c.Reference), "saved again");
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty()) << fakes.Messages->Texts().join('|').toStdString();
}

} // namespace document_picture_shape_figure_test_cases
