// Copy, cut and paste of figures and pictures through the clipboard, and
// the export of the selection as a bitmap or a metafile.
#include "RecordBytes.h"
#include "design_fixture.h"

#include "common/FaxTiff.h"
#include "common/GreyBmp.h"
#include "common/LoweredDocumentLimit.h"
#include "common/PeakMemory.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/PictureBudget.h"
#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "core/ZRTRotate90DIB.h"
#include "document/Bild32.h"
#include "document/Clipboard.h"
#include "document/ClipboardPicture.h"
#include "document/EtikettFiler.h"
#include "document/ExportCanvas.h"
#include "document/FigureGroup.h"
#include "document/Linie.h"
#include "document/RTFText.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

namespace document_clipboard_test_cases {

namespace {

QClipboard& Clip() { return *QGuiApplication::clipboard(); }

void Offer(const QString& Type, const QByteArray& Bytes)
{
  auto* M = new QMimeData;
  M->setData(Type, Bytes);
  Clip().setMimeData(M);
}

class ClipboardTest : public DesignTest
{
protected:
  ClipboardTest()
  {
    Ctx.ActiveDesignValue = &Design;
    Clip().clear();
    // Sizes are named in the system's form: a German system here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  ~ClipboardTest() override { QLocale::setDefault(Before); }
  const QLocale Before;
  // The design's figure records as a file holds them.
  QByteArray Records()
  {
    TMemoryStream S;
    TEtikettFiler F(&Ctx, &S);
    Design.SaveToFiler(F);
    return S.Bytes();
  }
  // A raster picture of a picture file's Bytes in the middle of the label.
  std::unique_ptr<TBild32> GreyPicture(const QByteArray& Bytes)
  {
    auto Picture = std::make_unique<TBild32>(&Ctx);
    Picture->SetCenterX(30);
    Picture->SetCenterY(25);
    Picture->SetWidth(40);
    Picture->SetHeight(40);
    Picture->PictureKind = 1;
    Picture->Picture->LoadFromData(Bytes, ".bmp");
    return Picture;
  }
  static QByteArray RecordOf(TFigure& Fig)
  {
    TMemoryStream S;
    TEtikettFiler F(nullptr, &S);
    Fig.SaveToFiler(F);
    return S.Bytes();
  }
};

TEST_F(ClipboardTest, CopyWithNothingSelectedWarnsAndKeepsTheClipboard)
{
  AddBoxes(2);
  Clip().setText(QStringLiteral("vorher"));
  Design.CopyToClipboard();
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Fakes.Messages->Shown[0].Text, GetLangText(QStringLiteral("IDS_NOCOPYELEMENT")));
  EXPECT_EQ(Fakes.Messages->Shown[0].Type, platform::MsgType::Warning);
  EXPECT_EQ(Clip().text(), QStringLiteral("vorher"));
  EXPECT_FALSE(Clip().mimeData()->hasFormat(FigureMimeType));
}

// A, B, C selected as C, A, B: the block holds their records in that order
// and one 0 byte; pasting puts copies on top in that order, all selected.
TEST_F(ClipboardTest, CopiedFiguresPasteInSelectionOrderOnTop)
{
  AddBoxes(3);
  Select({2, 0, 1});
  Design.CopyToClipboard();
  const QMimeData* M = Clip().mimeData();
  ASSERT_TRUE(M->hasFormat(FigureMimeType));
  QByteArray Expected =
    RecordOf(*Design.GetFigure(2)) + RecordOf(*Design.GetFigure(0)) + RecordOf(*Design.GetFigure(1));
  Expected.append('\0');
  EXPECT_EQ(M->data(FigureMimeType).toHex(), Expected.toHex());
  EXPECT_TRUE(M->hasImage());
  EXPECT_TRUE(ClipboardCanPaste());
  EXPECT_FALSE(Design.Modified);

  Design.PasteFromClipboard();
  ASSERT_EQ(Design.GetFigureCount(), 6);
  const double Centres[] = {50, 10, 30};
  for (int i = 0; i < 3; ++i) {
    TFigure* F = Design.GetFigure(3 + i);
    EXPECT_EQ(Ids.count(F), 0u);
    EXPECT_DOUBLE_EQ(F->CenterX, Centres[i]);
    EXPECT_EQ(Design.GetSelected(i), F);
    EXPECT_TRUE(F->Selected);
  }
  EXPECT_EQ(Design.GetSelectedCount(), 3);
  EXPECT_TRUE(Design.TrackersShown);
  EXPECT_TRUE(Design.Modified);
  EXPECT_TRUE(Ctx.Modified);
  ASSERT_EQ(Design.UndoList.Count(), 1);
  EXPECT_EQ(Design.GetUndoCaption(), GetLangText(QStringLiteral("IDS_UNDOPASTE")));
  Design.Undo();
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// Between two designs the pasted records equal the copied ones.
TEST_F(ClipboardTest, FiguresPasteIntoAnotherDesignWithEqualRecords)
{
  AddBoxes(2);
  auto L = std::make_unique<TLinie>(&Ctx);
  L->SetCenterX(40);
  L->SetCenterY(30);
  L->SetWidth(25);
  L->SetHeight(0);
  Design.AddFigure(std::move(L), false);
  Select({0, 1, 2});
  Design.CopyToClipboard();
  const QByteArray Copied = Records();

  TEinzelEtikett Other(&Ctx, &Host);
  Other.PasteFromClipboard();
  TMemoryStream S;
  TEtikettFiler F(&Ctx, &S);
  Other.SaveToFiler(F);
  EXPECT_EQ(S.Bytes().toHex(), Copied.toHex());
}

// Plain texts of old files (code 7) become rich texts, on the clipboard too.
TEST_F(ClipboardTest, OldPlainTextPastesAsRichText)
{
  RecordBytes R;
  R.Byte(7).Base(40, 25, 30, 12, 0, 0, 0).Line(false, double(0.1f), 0, 0xFF0000).Longint(-100).FillNone();
  R.Margins(1, 1, 1, 1).String("Arial").Integer(12).Longint(0).Boolean(true).Boolean(true).Boolean(false);
  R.Boolean(false).Integer(1).Integer(1).String("Hallo").Byte(0);
  Offer(FigureMimeType, R.B);
  Design.PasteFromClipboard();
  ASSERT_EQ(Design.GetFigureCount(), 1);
  auto* T = dynamic_cast<TRTFText*>(Design.GetFigure(0));
  ASSERT_NE(T, nullptr);
  EXPECT_DOUBLE_EQ(T->CenterX, 40);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// A 400 x 200 pixel picture fills 90 % of a 100 x 50 mm label in its
// limiting direction, centred on the label as shown.
TEST_F(ClipboardTest, PastedPictureFitsTheLabel)
{
  struct
  {
    bool Quer;
    double W, H, CX, CY;
  } Cases[] = {{false, 90, 45, 50, 25}, {true, 45, 22.5, 25, 50}};
  QImage Img(400, 200, QImage::Format_RGB32);
  Img.fill(Qt::red);
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Quer);
    TEinzelEtikett D(&Ctx, &Host);
    Ctx.ActiveDesignValue = &D;
    Host.Quer = C.Quer;
    auto* M = new QMimeData;
    M->setImageData(Img);
    Clip().setMimeData(M);
    EXPECT_TRUE(ClipboardCanPaste());
    D.PasteFromClipboard();
    ASSERT_EQ(D.GetFigureCount(), 1);
    auto* P = dynamic_cast<TBild32*>(D.GetFigure(0));
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->PictureKind, 1);
    EXPECT_EQ(P->PictureWidth(), 400);
    EXPECT_NEAR(P->Width, C.W, 1e-9);
    EXPECT_NEAR(P->Height, C.H, 1e-9);
    EXPECT_DOUBLE_EQ(P->CenterX, C.CX);
    EXPECT_DOUBLE_EQ(P->CenterY, C.CY);
    EXPECT_TRUE(P->Selected);
    EXPECT_TRUE(D.Modified);
    EXPECT_EQ(D.UndoList.Count(), 1);
  }
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// A picture offered as image data (no file) is refused with its size when
// it has more pixels than a picture may have, or when the document's
// pictures have no room for it: no empty picture is added, no step to undo.
TEST_F(ClipboardTest, AnImageOfTheClipboardBeyondTheBoundsIsRefusedWithItsSize)
{
  QImage Huge(10000, 7000, QImage::Format_Mono); // 70 megapixels at 1 bit
  Huge.fill(1);
  QImage Photo(1000, 1000, QImage::Format_RGB32);
  Photo.fill(Qt::blue);
  *Ctx.PictureBudget() = TPictureBudget(2'000'000);
  const struct
  {
    const char* What;
    QImage Image;
    QString Refusal;
  } Cases[] = {
    {"more pixels than a picture may have", Huge,
     FormatLangText(QStringLiteral("IDS_PASTEPICTUREPIXELS"),
                    {QStringLiteral("10.000"), QStringLiteral("7.000"), QStringLiteral("67.108.864")})},
    {"no room in the document", Photo,
     FormatLangText(QStringLiteral("IDS_PICTURETOOLARGE"), {FileSizeText(platform::DibBytes(1000, 1000, 24)),
                                                            FileSizeText(0), FileSizeText(2'000'000)})},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    Fakes.Messages->Clear();
    auto* M = new QMimeData;
    M->setImageData(C.Image);
    Clip().setMimeData(M);
    Design.PasteFromClipboard();
    EXPECT_EQ(Fakes.Messages->Texts(), QStringList{C.Refusal});
    EXPECT_EQ(Design.GetFigureCount(), 0);
    EXPECT_EQ(Design.UndoList.Count(), 0);
  }
  // Within both it is pasted.
  Fakes.Messages->Clear();
  QImage Small(400, 300, QImage::Format_RGB32);
  Small.fill(Qt::green);
  auto* M = new QMimeData;
  M->setImageData(Small);
  Clip().setMimeData(M);
  Design.PasteFromClipboard();
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  ASSERT_EQ(Design.GetFigureCount(), 1);
  EXPECT_EQ(static_cast<TBild32*>(Design.GetFigure(0))->PictureWidth(), 400);
}

// The size on the label does not depend on the window's zoom.
TEST_F(ClipboardTest, FitToLabelIgnoresTheZoom)
{
  for (float Z : {0.5f, 1.f, 3.f}) {
    Ctx.Scaler.SetZoom(Z);
    TEtikettFiler F(&Ctx);
    double W = 40 * Z, H = 10 * Z; // 10 x 2.5 mm at 4 px/mm
    F.FitToLabel(W, H);
    EXPECT_NEAR(W, 90, 1e-4);
    EXPECT_NEAR(H, 22.5, 1e-4);
  }
}

// Picture bytes offered by another program go through the picture import
// and take the pictures a picture file may hold: larger than a plain reader
// decodes by default (6000 x 6000), but not beyond the import's limit of
// pixels, which is refused before decoding (a 1-bit bitmap itself would
// decode in little memory, but not the figure's 24-bit picture), with its
// size and the limit named, as an image of the clipboard is.
TEST_F(ClipboardTest, PictureBytesPasteWithinTheImportLimit)
{
  struct
  {
    int W, H;
    bool Pastes;
  } Cases[] = {{300, 200, true}, {6000, 6000, true}, {9000, 8000, false}, {10000, 7000, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.W);
    TEinzelEtikett D(&Ctx, &Host);
    Ctx.ActiveDesignValue = &D;
    Fakes.Messages->Shown.clear();
    QImage Img(C.W, C.H, QImage::Format_Mono);
    Img.fill(0);
    QByteArray Bmp;
    QBuffer B(&Bmp);
    B.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Img.save(&B, "bmp"));
    Offer(QStringLiteral("image/bmp"), Bmp);
    D.PasteFromClipboard();
    if (C.Pastes) {
      ASSERT_EQ(D.GetFigureCount(), 1);
      auto* P = dynamic_cast<TBild32*>(D.GetFigure(0));
      ASSERT_NE(P, nullptr);
      EXPECT_EQ(P->PictureWidth(), C.W);
      EXPECT_EQ(P->PictureHeight(), C.H);
      EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
    } else {
      EXPECT_EQ(D.GetFigureCount(), 0);
      EXPECT_EQ(D.UndoList.Count(), 0);
      const QLocale L;
      EXPECT_EQ(Fakes.Messages->Texts(), QStringList{FormatLangText(QStringLiteral("IDS_PASTEPICTUREPIXELS"),
                                                                    {L.toString(C.W), L.toString(C.H),
                                                                     QStringLiteral("67.108.864")})});
    }
  }
}

namespace {

// Another program's picture as the X11 clipboard offers it: the bytes of
// its type, and Qt's image made from them whenever the image is asked for.
class ForeignPicture : public QMimeData
{
public:
  ForeignPicture(const QString& Type, const QByteArray& Bytes) : FType(Type), FBytes(Bytes) {}
  QStringList formats() const override { return {FType, QStringLiteral("application/x-qt-image")}; }
  bool hasFormat(const QString& Type) const override { return formats().contains(Type); }

protected:
  QVariant retrieveData(const QString& Type, QMetaType) const override
  {
    if (Type == FType)
      return FBytes;
    if (Type == QLatin1String("application/x-qt-image"))
      return QImage::fromData(FBytes);
    return QVariant();
  }

private:
  QString FType;
  QByteArray FBytes;
};

QByteArray ArithmeticJpeg()
{
  QFile F(QStringLiteral(QUIRA_TEST_DATA "/pictures/big/jpeg_arithmetic_8000_white.jpg"));
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

} // namespace

// Pictures of a few hundred bytes that claim 64 million pixels, pasted from
// another program: read from their bytes as a picture file is, in their own
// depth (a fax offered as "image/png" is a TIFF and stays 1 bit), never
// through the clipboard's own decoding and a 24-bit copy; the figure keeps
// the bytes. Measured in a child under an address-space limit.
TEST_F(ClipboardTest, ForeignPicturesPasteInTheirOwnDepth)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray Fax = faxtiff::BlankFaxTiff(8000, 8000);
  const QByteArray Jpeg = ArithmeticJpeg();
  ASSERT_FALSE(Jpeg.isEmpty());
  const struct
  {
    const char* Type;
    QByteArray Bytes;
    int Bits;
    const char* Ext;
    long BudgetKb;
  } Cases[] = {
    {"image/png", Fax, 1, ".tif", 48 * 1024},
    // Its grey bytes and one copy of them.
    {"image/jpeg", Jpeg, 8, ".jpg", 160 * 1024},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Type);
    EXPECT_EXIT(peak_memory::ExitWithPeak(
                  [&] {
                    Clip().setMimeData(new ForeignPicture(QString::fromLatin1(C.Type), C.Bytes));
                    Design.PasteFromClipboard();
                    auto* P =
                      Design.GetFigureCount() == 1 ? dynamic_cast<TBild32*>(Design.GetFigure(0)) : nullptr;
                    return P && P->PictureWidth() == 8000 && P->Picture->DIB.BitCount() == C.Bits &&
                           P->Picture->HasFile && P->Picture->FileBytes == C.Bytes &&
                           P->Picture->Extension == C.Ext && Fakes.Messages->Shown.isEmpty();
                  },
                  C.BudgetKb),
                testing::ExitedWithCode(0), "");
  }
}

// A pasted picture counts against the document's picture budget as an
// inserted picture file does: beyond it the user is told and nothing is
// pasted; within it the picture keeps its file's bytes.
TEST_F(ClipboardTest, PastedPicturesCountAgainstTheDocumentsBudget)
{
  QImage Img(200, 100, QImage::Format_RGB32);
  Img.fill(Qt::red);
  QByteArray Png;
  QBuffer B(&Png);
  B.open(QIODevice::WriteOnly);
  ASSERT_TRUE(Img.save(&B, "png"));
  TPictureBudget& Budget = *Ctx.PictureBudget();
  const qint64 Room = 1000;
  auto Spent = std::make_unique<TPictureCharge>(Ctx.PictureBudget(), Budget.Limit() - Room);
  Clip().setMimeData(new ForeignPicture(QStringLiteral("image/png"), Png));
  Design.PasteFromClipboard();
  EXPECT_EQ(Design.GetFigureCount(), 0);
  EXPECT_EQ(Design.UndoList.Count(), 0);
  ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
  // What the picture needs, what the others hold, the bound.
  EXPECT_EQ(Fakes.Messages->Shown[0].Text,
            FormatLangText(QStringLiteral("IDS_PICTURETOOLARGE"),
                           {FileSizeText(platform::DibBytes(200, 100, 24)),
                            FileSizeText(Budget.Limit() - Room), FileSizeText(Budget.Limit())}));
  Spent.reset();
  Fakes.Messages->Shown.clear();
  Design.PasteFromClipboard();
  ASSERT_EQ(Design.GetFigureCount(), 1);
  auto* P = dynamic_cast<TBild32*>(Design.GetFigure(0));
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->PictureWidth(), 200);
  EXPECT_EQ(P->Picture->FileBytes, Png);
  EXPECT_EQ(P->Picture->Extension, QByteArray(".png"));
  EXPECT_GT(Budget.Used(), 0);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// A scan copied and pasted five times within the program: the copies share
// the pixels of the picture they copy and count once in the document's
// budget, so in a budget with room for one and a half scans all six show,
// without a word. Pasted into another document, the copy shares the
// pixels too and counts once in that document's budget.
TEST_F(ClipboardTest, PastedCopiesOfAPictureShareItsPixels)
{
  // 1000 x 700 at 24 bits: 2,100,040 bytes.
  *Ctx.PictureBudget() = TPictureBudget(3'150'000);
  const QRgb Colour = qRgb(230, 120, 20);
  QImage Scan(1000, 700, QImage::Format_RGB32);
  Scan.fill(Colour);
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("scan.jpg"));
  ASSERT_TRUE(Scan.save(File, "JPEG"));
  auto Picture = std::make_unique<TBild32>(&Ctx);
  Picture->SetCenterX(30);
  Picture->SetCenterY(25);
  Picture->SetWidth(40);
  Picture->SetHeight(28);
  ASSERT_TRUE(Picture->LoadFromFile(File));
  Design.AddFigure(std::move(Picture), true);
  const qint64 One = Ctx.PictureBudget()->Used();
  ASSERT_GT(One, 2'000'000);

  Design.CopyToClipboard();
  for (int i = 0; i < 5; ++i)
    Design.PasteFromClipboard();
  ASSERT_EQ(Design.GetFigureCount(), 6);
  EXPECT_EQ(Ctx.PictureBudget()->Used(), One);
  const uchar* Pixels = static_cast<TBild32*>(Design.GetFigure(0))->Picture->DIB.Image().constBits();
  TBmpScaleCanvas& C = Ctx.Scaler;
  for (int i = 0; i < 6; ++i) {
    auto* P = static_cast<TBild32*>(Design.GetFigure(i));
    ASSERT_FALSE(P->Picture->Withheld()) << i;
    EXPECT_EQ(P->Picture->DIB.Image().constBits(), Pixels) << i;
    // Each copy alone on white shows the scan.
    C.Bitmap->SelectClipRgn(nullptr);
    C.Bitmap->GetBrush().Style = platform::BrushStyle::Solid;
    C.Bitmap->GetBrush().Color = clWhite;
    C.Bitmap->FillRect(TRect(0, 0, C.Bitmap->Width(), C.Bitmap->Height()));
    P->Paint();
    const QRgb Shown = C.Bitmap->Snapshot().pixel(C.XToDevice(30), C.YToDevice(25));
    EXPECT_LE(std::abs(qRed(Shown) - qRed(Colour)) + std::abs(qGreen(Shown) - qGreen(Colour)) +
                std::abs(qBlue(Shown) - qBlue(Colour)),
              24)
      << i;
  }
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());

  FakeDocumentContext OtherCtx;
  *OtherCtx.PictureBudget() = TPictureBudget(3'150'000);
  TEinzelEtikett Other(&OtherCtx, &Host);
  OtherCtx.ActiveDesignValue = &Other;
  Other.PasteFromClipboard();
  ASSERT_EQ(Other.GetFigureCount(), 1);
  auto* Copy = static_cast<TBild32*>(Other.GetFigure(0));
  ASSERT_FALSE(Copy->Picture->Withheld());
  EXPECT_EQ(Copy->Picture->DIB.Image().constBits(), Pixels);
  EXPECT_EQ(OtherCtx.PictureBudget()->Used(), One);
  EXPECT_EQ(Ctx.PictureBudget()->Used(), One);
}

TEST_F(ClipboardTest, TextAloneIsNothingToPaste)
{
  AddBoxes(1);
  Clip().setText(QStringLiteral("nur Text"));
  EXPECT_FALSE(ClipboardCanPaste());
  Design.PasteFromClipboard();
  EXPECT_EQ(Design.GetFigureCount(), 1);
  EXPECT_EQ(Design.UndoList.Count(), 0);
  EXPECT_FALSE(Design.Modified);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// An enhanced metafile from another program becomes a vector picture.
TEST_F(ClipboardTest, MetafilePastesAsVectorPicture)
{
  QFile F(QStringLiteral(QUIRA_TEST_DATA "/metafile/emf/corpus/lo_line_styles.emf"));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  Offer(QStringLiteral("image/x-emf"), F.readAll());
  EXPECT_TRUE(ClipboardCanPaste());
  Design.PasteFromClipboard();
  ASSERT_EQ(Design.GetFigureCount(), 1);
  auto* P = dynamic_cast<TBild32*>(Design.GetFigure(0));
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->PictureKind, 0);
  EXPECT_TRUE(P->Metafile->IsEmf());
  EXPECT_GT(P->Width, 0);
  EXPECT_LE(P->Width, 90 + 1e-9);
  EXPECT_LE(P->Height, 45 + 1e-9);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());

  // Bytes that are no metafile: the message, nothing added, no undo item.
  Offer(QStringLiteral("image/x-emf"), QByteArray("kein Metafile"));
  Design.UndoList.Clear();
  Design.PasteFromClipboard();
  EXPECT_EQ(Design.GetFigureCount(), 1);
  EXPECT_EQ(Design.UndoList.Count(), 0);
  EXPECT_EQ(Fakes.Messages->Texts(), QStringList{GetLangText(QStringLiteral("IDS_CANNOTPASTE"))});
}

TEST_F(ClipboardTest, CutIsCopyAndDeleteUndoneInOneStep)
{
  AddBoxes(3);
  Select({1});
  Design.CutToClipboard();
  EXPECT_EQ(Order(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(Clip().mimeData()->hasFormat(FigureMimeType));
  EXPECT_EQ(Design.UndoList.Count(), 1);
  Design.Undo();
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
  Design.DeselectAll();
  Design.PasteFromClipboard();
  EXPECT_EQ(Design.GetFigureCount(), 4);
  EXPECT_DOUBLE_EQ(Design.GetFigure(3)->CenterX, 30);
}

// Damaged data never changes the design: one message, no figure, no undo
// item, the records as they were.
TEST_F(ClipboardTest, DamagedBlocksPasteNothing)
{
  AddBoxes(2);
  Design.SetModified(false);
  TRechteck Box(&Ctx);
  Box.SetWidth(5);
  Box.SetHeight(5);
  const QByteArray Good = RecordOf(Box);
  const QByteArray RectPart = Good.mid(1);

  QByteArray WrongTag = Good;
  WrongTag[1] = char(ftInteger);
  RecordBytes Huge;
  Huge.Byte(7).Base(40, 25, 30, 12, 0, 0, 0).Line(false, 0.1, 0, 0).Longint(-100).FillNone();
  Huge.Margins(1, 1, 1, 1).Byte(ftString).Raw32(0x7FFFFFFF).Append("Arial");
  QByteArray Nested;
  for (int i = 0; i < 1000; ++i) {
    Nested.append(char(9));
    Nested += RectPart;
    Nested += RecordBytes().Boolean(true).Boolean(false).Integer(1).B;
  }
  Nested += Good;
  Nested.append('\0');

  const QString Damaged = GetLangText(QStringLiteral("IDS_DAMAGEDDATA"));
  const QString Invalid = GetLangText(QStringLiteral("IDS_INVALIDELEMENT"));
  const struct
  {
    const char* Name;
    QByteArray Block;
    QString Message;
  } Cases[] = {
    {"truncated record", Good.left(Good.size() - 5), Damaged},
    {"no end byte", Good, Damaged},
    {"wrong tag", WrongTag + '\0', Damaged},
    {"unknown code after a good figure", Good + char(99) + RectPart + '\0', Invalid},
    {"claimed 2 GB string", Huge.B + '\0', Damaged},
    // A bound of the reader is named below the damage, as a file names it.
    {"groups nested 1000 deep", Nested,
     Damaged + QStringLiteral("\r\n\r\n") + TEtikettFiler::GroupsTooDeepText()},
  };
  const QByteArray Before = Records();
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Fakes.Messages->Clear();
    Offer(FigureMimeType, C.Block);
    Design.PasteFromClipboard();
    EXPECT_EQ(Fakes.Messages->Texts(), QStringList{C.Message});
    EXPECT_EQ(Design.GetFigureCount(), 2);
    EXPECT_EQ(Design.UndoList.Count(), 0);
    EXPECT_FALSE(Design.Modified);
    EXPECT_EQ(Records(), Before);
  }
  // The good block alone pastes.
  Fakes.Messages->Clear();
  Offer(FigureMimeType, Good + '\0');
  Design.PasteFromClipboard();
  EXPECT_EQ(Design.GetFigureCount(), 3);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// A picture whose file is larger than 64 MiB (here 8192 x 8192 grey pixels,
// a file of 64 MiB and 1078 bytes) copies and pastes as any picture does:
// a document holds it, so the clipboard does. The copy shares its pixels.
TEST_F(ClipboardTest, APictureLargerThan64MiBCopiesAndPastes)
{
  const QByteArray File = GreyBmp(8192, 8192, 0x80);
  ASSERT_GT(File.size(), qint64(64) << 20);
  auto Picture = GreyPicture(File);
  ASSERT_EQ(Picture->PictureWidth(), 8192);
  Design.AddFigure(std::move(Picture), true);

  Design.CopyToClipboard();
  ASSERT_GT(Clip().mimeData()->data(FigureMimeType).size(), File.size());
  Design.PasteFromClipboard();
  EXPECT_TRUE(Fakes.Messages->Texts().isEmpty())
    << Fakes.Messages->Texts().join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(Design.GetFigureCount(), 2);
  auto* Copy = dynamic_cast<TBild32*>(Design.GetFigure(1));
  ASSERT_NE(Copy, nullptr);
  EXPECT_TRUE(Copy->Selected);
  EXPECT_EQ(Copy->PictureWidth(), 8192);
  EXPECT_EQ(Copy->PictureHeight(), 8192);
  EXPECT_TRUE(Copy->Picture->FileBytes == File);
  EXPECT_EQ(Copy->Picture->DIB.Image().constBits(),
            static_cast<TBild32*>(Design.GetFigure(0))->Picture->DIB.Image().constBits());
}

// Records larger than a document may hold are refused at the copy, for
// their size, and the clipboard keeps what it had; a block that would make
// the document larger than that is refused at the paste for the size the
// document would have. Neither is called damaged. (The limit lowered to
// 1 MiB and 5 MiB; a picture file of 2 MiB.)
TEST_F(ClipboardTest, RecordsBeyondWhatADocumentHoldsAreRefusedForTheirSize)
{
  Design.AddFigure(GreyPicture(GreyBmp(1024, 2048, 0x40)), true);
  Offer(QStringLiteral("text/plain"), "before");

  LoweredDocumentLimit Limit(qint64(1) << 20);
  EXPECT_FALSE(Design.CopyToClipboard());
  EXPECT_EQ(
    Fakes.Messages->Texts(),
    QStringList{QStringLiteral("Die Auswahl wird nicht kopiert: Mit 2,1\u00a0MB ist sie größer, als ein "
                               "Dokument aufnehmen kann (1,0\u00a0MB).")});
  EXPECT_FALSE(Clip().mimeData()->hasFormat(FigureMimeType));
  EXPECT_EQ(Clip().mimeData()->data(QStringLiteral("text/plain")), QByteArray("before"));

  // The same records within the document's limit go, and come back while
  // the document has room for them.
  Fakes.Messages->Clear();
  Limit.Set(qint64(5) << 20);
  ASSERT_TRUE(Design.CopyToClipboard());
  const QByteArray Block = Clip().mimeData()->data(FigureMimeType);
  ASSERT_GT(Block.size(), qint64(2) << 20);
  Design.PasteFromClipboard();
  EXPECT_EQ(Design.GetFigureCount(), 2);
  EXPECT_TRUE(Fakes.Messages->Texts().isEmpty());
  // A third copy would make the document 6.3 MB.
  Design.PasteFromClipboard();
  EXPECT_EQ(Fakes.Messages->Texts(),
            QStringList{QStringLiteral("Der Inhalt der Zwischenablage wird nicht eingefügt: Mit ihm wäre das "
                                       "Dokument 6,3\u00a0MB groß, mehr, als ein Dokument aufnehmen kann "
                                       "(5,2\u00a0MB).")});
  EXPECT_EQ(Design.GetFigureCount(), 2);
  // A block larger than a document may hold is not even read.
  Fakes.Messages->Clear();
  Limit.Set(qint64(1) << 20);
  TEtikettFiler Paste(&Ctx);
  EXPECT_FALSE(Paste.PasteFigures(Block));
  EXPECT_EQ(Fakes.Messages->Texts(),
            QStringList{QStringLiteral("Der Inhalt der Zwischenablage wird nicht eingefügt: Mit ihm wäre das "
                                       "Dokument 6,3\u00a0MB groß, mehr, als ein Dokument aufnehmen kann "
                                       "(1,0\u00a0MB).")});
  EXPECT_EQ(Design.GetFigureCount(), 2);
}

namespace {

// A drawing of another program's as an enhanced metafile, with a comment of
// Data bytes among its records.
QByteArray EmfWithComment(quint32 Data)
{
  QFile F(QStringLiteral(QUIRA_TEST_DATA "/metafile/emf/corpus/lo_line_styles.emf"));
  if (!F.open(QIODevice::ReadOnly))
    return QByteArray();
  QByteArray Emf = F.readAll();
  if (Emf.size() <= 88)
    return QByteArray();
  const auto U32 = [&](qsizetype At) { return qFromLittleEndian<quint32>(Emf.constData() + At); };
  const quint32 HeaderSize = U32(4);
  if (HeaderSize >= quint32(Emf.size()))
    return QByteArray();
  // EMR_COMMENT: type, size, data size, data.
  QByteArray Comment(12, '\0');
  qToLittleEndian<quint32>(70, Comment.data());
  qToLittleEndian<quint32>(12 + Data, Comment.data() + 4);
  qToLittleEndian<quint32>(Data, Comment.data() + 8);
  Comment += QByteArray(qsizetype(Data), 'c');
  Emf.insert(qsizetype(HeaderSize), Comment);
  // The header's byte and record counts (nBytes, nRecords).
  qToLittleEndian<quint32>(quint32(Emf.size()), Emf.data() + 48);
  qToLittleEndian<quint32>(U32(52) + 1, Emf.data() + 52);
  return Emf;
}

} // namespace

// A metafile another program offers is taken up to what a document may
// hold: one of 65 MiB (a comment of that size among its drawing) pastes as
// a vector picture.
TEST_F(ClipboardTest, LargeMetafilesPasteUpToWhatADocumentHolds)
{
  const QByteArray Emf = EmfWithComment((65u << 20) + 4);
  ASSERT_GT(Emf.size(), qsizetype(64) << 20);
  Offer(QStringLiteral("image/x-emf"), Emf);
  Design.PasteFromClipboard();
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty()) << Fakes.Messages->Texts().join('\n').toStdString();
  ASSERT_EQ(Design.GetFigureCount(), 1);
  auto* P = dynamic_cast<TBild32*>(Design.GetFigure(0));
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->PictureKind, 0);
  EXPECT_TRUE(P->Metafile->IsEmf());
}

// With a picture of 1 MiB in the document and 3 MB as what a document may
// hold, nothing is pasted that would pass it: a metafile or picture file
// larger than that is refused for its size without being read (bytes that
// are no picture at all), one the document has no room for after it was
// read, and so are figures; each names the size the document would have.
// What fits is pasted.
TEST_F(ClipboardTest, PastesBeyondWhatADocumentHoldsAreRefusedForTheSize)
{
  Design.AddFigure(GreyPicture(GreyBmp(1024, 1024, 0x20)), false);
  const QByteArray Figures = RecordOf(*GreyPicture(GreyBmp(1024, 2048, 0x30))) + '\0';
  ASSERT_GT(Figures.size(), qint64(2) << 20);
  const QString Refused =
    QStringLiteral("Der Inhalt der Zwischenablage wird nicht eingefügt: Mit ihm wäre das "
                   "Dokument %1\u00a0MB groß, mehr, als ein Dokument aufnehmen kann (3,0\u00a0MB).");
  const struct
  {
    const char* What;
    QString Type;
    QByteArray Bytes;
    const char* Size; // MB the document would take; none: pasted
  } Cases[] = {
    {"a metafile larger than a document", QStringLiteral("image/x-emf"), QByteArray(4 << 20, 'x'), "5,2"},
    {"a metafile without room", QStringLiteral("image/x-emf"), EmfWithComment(5u << 19), "3,7"},
    {"picture bytes larger than a document", QStringLiteral("image/bmp"), QByteArray(4 << 20, 'x'), "5,2"},
    {"picture bytes without room", QStringLiteral("image/bmp"), GreyBmp(1024, 2048, 0x40), "3,1"},
    {"figures without room", FigureMimeType, Figures, "3,1"},
    {"picture bytes with room", QStringLiteral("image/bmp"), GreyBmp(1024, 1024, 0x50), nullptr},
  };
  LoweredDocumentLimit Limit(3000000);
  const int UndoSteps = Design.UndoList.Count();
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    Fakes.Messages->Clear();
    Offer(C.Type, C.Bytes);
    Design.PasteFromClipboard();
    if (!C.Size) {
      EXPECT_TRUE(Fakes.Messages->Texts().isEmpty()) << Fakes.Messages->Texts().join('\n').toStdString();
      EXPECT_EQ(Design.GetFigureCount(), 2);
      continue;
    }
    EXPECT_EQ(Fakes.Messages->Texts(), QStringList{Refused.arg(QString::fromUtf8(C.Size))});
    EXPECT_EQ(Design.GetFigureCount(), 1);
    EXPECT_EQ(Design.UndoList.Count(), UndoSteps);
  }
}

// Copies the document has no room for are not made, as a paste is not: a
// duplicate of the selection and a copy to another CD ring, of a picture
// of 1 MiB where a document may hold 2 MB, tell the size the document
// would have and leave the design, its undo list, its changed flag and the
// picture's place as they were. With room they are made.
TEST_F(ClipboardTest, CopiesBeyondWhatADocumentHoldsAreRefusedForTheSize)
{
  Host.ArticleCode = QStringLiteral("ZURMACDFULLSIZE");
  // Noise: a copy takes about its pixels however it is written.
  auto Picture = GreyPicture(NoisyGreyBmp(1024, 1024, 0x70));
  Picture->SetCenterX(105);
  Picture->SetCenterY(80);
  TBild32* Original = Picture.get();
  Design.AddFigure(std::move(Picture), true);
  Design.ShowTrackers(true);
  Design.UndoList.Clear();
  Design.SetModified(false);
  const struct
  {
    const char* What;
    std::function<void()> Run;
  } Commands[] = {
    {"duplicate", [&] { Design.DuplicateSelection(); }},
    {"copy to the lower ring", [&] { Design.CopySelectionToRing(3); }},
  };
  LoweredDocumentLimit Limit(2000000);
  for (const auto& C : Commands) {
    SCOPED_TRACE(C.What);
    Fakes.Messages->Clear();
    C.Run();
    EXPECT_EQ(
      Fakes.Messages->Texts(),
      QStringList{QStringLiteral("Die Auswahl wird nicht dupliziert: Mit den Kopien wäre das Dokument "
                                 "2,1\u00a0MB groß, mehr, als ein Dokument aufnehmen kann (2,0\u00a0MB).")});
    EXPECT_EQ(Design.GetFigureCount(), 1);
    EXPECT_EQ(Design.UndoList.Count(), 0);
    EXPECT_FALSE(Design.Modified);
    EXPECT_EQ(Design.GetSelectedCount(), 1);
    EXPECT_DOUBLE_EQ(Original->CenterY, 80);
  }
  Fakes.Messages->Clear();
  Limit.Set(qint64(4) << 20);
  for (const auto& C : Commands)
    C.Run();
  EXPECT_TRUE(Fakes.Messages->Texts().isEmpty()) << Fakes.Messages->Texts().join('\n').toStdString();
  EXPECT_EQ(Design.GetFigureCount(), 3);
  EXPECT_TRUE(Design.Modified);
}

// A refused Copy counts the records and builds none: a selection of eight
// pictures of 8 MiB each (64 MiB of records) grows the process by less
// than one of them. Measured in a child process.
TEST_F(ClipboardTest, ARefusedCopyBuildsNoRecords)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray File = GreyBmp(2048, 4096, 0x60);
  for (int i = 0; i < 8; ++i)
    Design.AddFigure(GreyPicture(File), false);
  Select({0, 1, 2, 3, 4, 5, 6, 7});
  ASSERT_EQ(Design.GetSelectedCount(), 8);
  LoweredDocumentLimit Limit(qint64(16) << 20);
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  return !Design.CopyToClipboard() &&
                         Fakes.Messages->Texts() ==
                           QStringList{QStringLiteral("Die Auswahl wird nicht kopiert: Mit 67,1\u00a0MB ist "
                                                      "sie größer, als ein Dokument aufnehmen kann "
                                                      "(16,8\u00a0MB).")};
                },
                4 << 10),
              testing::ExitedWithCode(0), "");
}

// --- export -------------------------------------------------------------------

class ExportTest : public ClipboardTest
{
protected:
  TRechteck* AddFilled(double CX, double CY, double W, double H, TColor Color)
  {
    auto R = std::make_unique<TRechteck>(&Ctx);
    R->SetCenterX(CX);
    R->SetCenterY(CY);
    R->SetWidth(W);
    R->SetHeight(H);
    R->SetFillColor(Color);
    R->SetPenColor(Color);
    TRechteck* Raw = R.get();
    Design.AddFigure(std::move(R), false);
    return Raw;
  }
  // The selection's device box at screen resolution and zoom 1.
  TRect ScreenRect()
  {
    platform::ImageCanvas C(1, 1);
    TScaleCanvas S(&C);
    S.Reset(sdScreen);
    TRect R;
    Design.GetSelectionDeviceRect(S, R);
    return R;
  }
  static QSize PlaceableSize(const TVXMetaFile& M)
  {
    TMemoryStream S;
    M.SaveToStream(S);
    const QByteArray B = S.Bytes();
    if (B.size() < 22 || uint8_t(B[0]) != 0xD7 || uint8_t(B[1]) != 0xCD)
      return QSize();
    auto W16 = [&](int O) { return int(int16_t(uint8_t(B[O]) | uint8_t(B[O + 1]) << 8)); };
    return QSize(W16(10) - W16(6), W16(12) - W16(8));
  }
  static QRgb At(const QImage& I, int X, int Y) { return I.pixel(X, Y) & 0xFFFFFF; }
};

TEST_F(ExportTest, HorizontalLineSizes)
{
  auto L = std::make_unique<TLinie>(&Ctx);
  L->SetCenterX(40);
  L->SetCenterY(30);
  L->SetWidth(30);
  L->SetHeight(0);
  Design.AddFigure(std::move(L), true);
  const TRect R = ScreenRect();
  TEtikettFiler F(&Ctx);
  platform::ImageCanvas B;
  ASSERT_TRUE(F.RenderSelectionToBitmap(B));
  EXPECT_EQ(B.Width(), R.Right - R.Left + 2);
  EXPECT_EQ(B.Height(), R.Bottom - R.Top + 2);
  // 30 mm at 96 dpi.
  EXPECT_NEAR(B.Width(), 30 / 25.4 * 96 + 2, 2);
  // The line is drawn, its colour at its start.
  bool Blue = false;
  for (int y = 0; y < B.Height(); ++y)
    Blue = Blue || At(B.Image(), 2, y) == 0x0000FF;
  EXPECT_TRUE(Blue);

  std::unique_ptr<TVXMetaFile> M = F.RenderSelectionToMetafile();
  EXPECT_EQ(PlaceableSize(*M), QSize(R.Right - R.Left + 1, R.Bottom - R.Top + 1));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// Selected figures under unselected ones are drawn alone, bottom first.
TEST_F(ExportTest, SelectedFiguresAloneInListOrder)
{
  AddFilled(20, 20, 20, 20, clRed);  // 0, selected
  AddFilled(25, 25, 20, 20, clLime); // 1, selected
  AddFilled(22, 22, 30, 30, clBlue); // 2, unselected, over both
  Select({1, 0});
  TEtikettFiler F(&Ctx);
  platform::ImageCanvas B;
  ASSERT_TRUE(F.RenderSelectionToBitmap(B));
  const QImage& I = B.Image();
  I.save(QStringLiteral("export-selection.png"));
  const double PX = 96 / 25.4;
  // Box 0 covers 10..30 mm, box 1 15..35 mm; the bitmap starts at 10 mm.
  auto P = [&](double X, double Y) {
    return At(I, int(std::lround((X - 10) * PX)), int(std::lround((Y - 10) * PX)));
  };
  EXPECT_EQ(P(12, 12), 0xFF0000u); // red alone
  EXPECT_EQ(P(25, 25), 0x00FF00u); // lime over red
  EXPECT_EQ(P(33, 33), 0x00FF00u);
  EXPECT_EQ(P(33, 12), 0xFFFFFFu); // white where nothing selected draws
  for (int y = 0; y < I.height(); ++y)
    for (int x = 0; x < I.width(); ++x)
      ASSERT_NE(At(I, x, y), 0x0000FFu) << x << "," << y; // no blue
}

TEST_F(ExportTest, SameSizeAtEveryZoom)
{
  AddFilled(20, 20, 20, 10, clRed);
  auto L = std::make_unique<TLinie>(&Ctx);
  L->SetCenterX(30);
  L->SetCenterY(30);
  L->SetWidth(10);
  L->SetHeight(10);
  Design.AddFigure(std::move(L), false);
  auto T = std::make_unique<TRTFText>(&Ctx);
  T->SetCenterX(25);
  T->SetCenterY(45);
  T->SetWidth(40);
  T->SetHeight(10);
  T->SetPlainText(QStringLiteral("Etikett"));
  Design.AddFigure(std::move(T), false);
  auto G = std::make_unique<TFigureGroup>(&Ctx);
  auto Inner = std::make_unique<TRechteck>(&Ctx);
  Inner->SetCenterX(50);
  Inner->SetCenterY(20);
  Inner->SetWidth(8);
  Inner->SetHeight(8);
  Inner->SetFillColor(clBlue);
  // The group's box first: moving a group moves its children.
  G->SetCenterX(50);
  G->SetCenterY(20);
  G->SetWidth(8);
  G->SetHeight(8);
  G->AddChild(std::move(Inner));
  Design.AddFigure(std::move(G), false);
  auto P = std::make_unique<TBild32>(&Ctx);
  QImage Img(40, 20, QImage::Format_RGB32);
  Img.fill(Qt::darkGreen);
  P->Picture->SetDIB(platform::Dib::FromImage(Img, 24));
  P->SetCenterX(50);
  P->SetCenterY(40);
  P->SetWidth(12);
  P->SetHeight(6);
  Design.AddFigure(std::move(P), false);
  Select({0, 1, 2, 3, 4});
  QImage First;
  for (float Z : {1.f, 3.f, 0.25f}) {
    SCOPED_TRACE(Z);
    Ctx.Scaler.SetZoom(Z);
    TEtikettFiler F(&Ctx);
    platform::ImageCanvas B;
    ASSERT_TRUE(F.RenderSelectionToBitmap(B));
    if (First.isNull())
      First = B.Snapshot();
    EXPECT_EQ(B.Image().size(), First.size());
    EXPECT_EQ(B.Image(), First);
    EXPECT_EQ(PlaceableSize(*F.RenderSelectionToMetafile()), First.size() - QSize(1, 1));
  }
  First.save(QStringLiteral("export-zoom.png"));
  // Every figure drew: the group's blue box, the picture's green, the
  // text's dark grey (smoothed) letters.
  QSet<QRgb> Colours;
  int Dark = 0;
  for (int y = 0; y < First.height(); ++y)
    for (int x = 0; x < First.width(); ++x) {
      const QRgb C = At(First, x, y);
      Colours.insert(C);
      Dark +=
        qRed(C) < 100 && qGreen(C) < 100 && qBlue(C) < 100 && C != (QColor(Qt::darkGreen).rgb() & 0xFFFFFF);
    }
  for (QRgb C : {0xFF0000u, 0x0000FFu, QColor(Qt::darkGreen).rgb() & 0xFFFFFFu})
    EXPECT_TRUE(Colours.contains(C)) << std::hex << C;
  EXPECT_GT(Dark, 20);
  int BlueBox = 0;
  for (int y = 0; y < First.height(); ++y)
    for (int x = 0; x < First.width(); ++x)
      BlueBox += At(First, x, y) == 0x0000FFu;
  // The box is 8 mm wide, the line 1 pixel thin.
  EXPECT_GT(BlueBox, 500);
}

// export.wmf played by our own player and by libwmf's converter shows what
// the bitmap shows.
TEST_F(ExportTest, ExportedMetafileLooksLikeTheBitmap)
{
  AddFilled(20, 20, 24, 14, clRed);
  AddFilled(30, 26, 16, 10, clLime);
  auto L = std::make_unique<TLinie>(&Ctx);
  L->SetCenterX(25);
  L->SetCenterY(35);
  L->SetWidth(30);
  L->SetHeight(0);
  L->SetPenWidth(0.5f);
  Design.AddFigure(std::move(L), false);
  Select({0, 1, 2});
  TEtikettFiler F(&Ctx);
  platform::ImageCanvas B;
  ASSERT_TRUE(F.RenderSelectionToBitmap(B));
  const QImage Bitmap = B.Snapshot();
  QTemporaryDir Dir;
  const QString Name = Dir.filePath(QStringLiteral("export.wmf"));
  ASSERT_TRUE(F.ExportWMF(Name));

  TVXMetaFile W;
  W.LoadFromFile(Name);
  ASSERT_FALSE(W.IsEmf());
  platform::ImageCanvas Played(Bitmap.width(), Bitmap.height());
  W.Draw(Played, Bitmap.width() / 2, Bitmap.height() / 2, Bitmap.width(), Bitmap.height(), 0);
  const QImage P = Played.Snapshot();
  Bitmap.save(QStringLiteral("export-bitmap.png"));
  P.save(QStringLiteral("export-wmf-played.png"));
  // Pixels whose colour no pixel next to them in the other picture has: a
  // shape one pixel off along an edge is not counted.
  auto Differing = [&](const QImage& Other, QImage* Diff, int R) {
    auto Near = [](QColor A, QColor C) {
      return std::abs(A.red() - C.red()) <= 96 && std::abs(A.green() - C.green()) <= 96 &&
             std::abs(A.blue() - C.blue()) <= 96;
    };
    int N = 0;
    for (int y = 0; y < Bitmap.height(); ++y)
      for (int x = 0; x < Bitmap.width(); ++x) {
        bool Found = false;
        for (int dy = -R; dy <= R && !Found; ++dy)
          for (int dx = -R; dx <= R && !Found; ++dx)
            if (Other.valid(x + dx, y + dy))
              Found = Near(Bitmap.pixelColor(x, y), Other.pixelColor(x + dx, y + dy));
        N += !Found;
        if (Diff && !Found)
          Diff->setPixelColor(x, y, Qt::black);
      }
    return N;
  };
  QImage Diff(Bitmap.size(), QImage::Format_RGB32);
  Diff.fill(Qt::white);
  const int Area = Bitmap.width() * Bitmap.height();
  EXPECT_LT(Differing(P, &Diff, 1), Area / 50);
  Diff.save(QStringLiteral("export-wmf-diff.png"));

  const QString Tool = QStandardPaths::findExecutable(QStringLiteral("wmf2gd"));
  if (Tool.isEmpty())
    GTEST_SKIP() << "wmf2gd (libwmf-bin) is not installed";
  const QString Png = Dir.filePath(QStringLiteral("export.png"));
  QProcess Proc;
  Proc.start(Tool, {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-o"), Png, Name});
  ASSERT_TRUE(Proc.waitForFinished(20000));
  ASSERT_EQ(Proc.exitCode(), 0) << Proc.readAllStandardError().toStdString();
  QImage G(Png);
  ASSERT_FALSE(G.isNull());
  G = G.convertToFormat(QImage::Format_RGB32);
  G.save(QStringLiteral("export-wmf2gd.png"));
  // libwmf draws at 72 dots per inch: the picture's size in inches is kept.
  EXPECT_NEAR(G.width(), Bitmap.width() * 72 / 96.0, 2);
  EXPECT_NEAR(G.height(), Bitmap.height() * 72 / 96.0, 2);
  // Scaled back to the bitmap's size an edge may move by two pixels.
  EXPECT_LT(Differing(G.scaled(Bitmap.size()), nullptr, 2), Area / 50);
}

// A figure far larger than any bitmap still copies, and other programs get
// a picture of it within the picture's bound: at the resolution that fits,
// a kilometre across in fewer pixels than the side a picture may have.
TEST_F(ExportTest, HugeFigureCopiesWithAPictureWithinTheBound)
{
  // As wide as a document may hold a figure: 1 km.
  AddFilled(0, 0, TEtikettFiler::MaxGeometry, 10, clRed);
  Select({0});
  Design.CopyToClipboard();
  const QMimeData* M = Clip().mimeData();
  EXPECT_TRUE(M->hasFormat(FigureMimeType));
  const QImage Picture = qvariant_cast<QImage>(M->imageData());
  ASSERT_FALSE(Picture.isNull());
  EXPECT_LE(qint64(Picture.width()) * Picture.height(), ClipboardPictureMaxPixels);
  EXPECT_LE(Picture.width(), 30000);
  EXPECT_GT(Picture.width(), 25000);
  // Its resolution is the one it was drawn at (in whole dots a metre).
  EXPECT_NEAR(Picture.dotsPerMeterX(), Picture.width() / (TEtikettFiler::MaxGeometry / 1000), 1);
  int Red = 0;
  for (int y = 0; y < Picture.height(); ++y)
    Red += Picture.pixelColor(Picture.width() / 2, y) == QColor(Qt::red);
  EXPECT_GT(Red, 0);
  TEtikettFiler F(&Ctx);
  EXPECT_NEAR(PlaceableSize(*F.RenderSelectionToMetafile()).height(), 10 / 25.4 * 96 + 1, 3);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

TEST_F(ExportTest, NothingSelectedWritesNoFile)
{
  AddFilled(20, 20, 20, 10, clRed);
  QTemporaryDir Dir;
  const QString Name = Dir.filePath(QStringLiteral("export.wmf"));
  TEtikettFiler F(&Ctx);
  EXPECT_FALSE(F.ExportWMF(Name));
  EXPECT_FALSE(QFile::exists(Name));
  platform::ImageCanvas B;
  EXPECT_FALSE(F.RenderSelectionToBitmap(B));
  EXPECT_EQ(Fakes.Messages->Texts(), QStringList(2, GetLangText(QStringLiteral("IDS_NOCOPYELEMENT"))));
}

} // namespace
} // namespace document_clipboard_test_cases
