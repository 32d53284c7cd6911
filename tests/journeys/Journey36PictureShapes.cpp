// Journey 36, label edition: a folder of pictures as they come from a phone,
// a fax machine and other programs: a photo taken upright (EXIF orientation
// 6), a fax page at standard resolution (204 x 98 dpi), a PNG at half alpha
// everywhere, a WMF without its placeable header and an empty PNG. The
// picture chooser shows the photo standing and the fax in the page's
// proportions; "Galerie drucken..." prints them so into a PDF, the PNG in its
// full red as the label prints it, and says of the two files it cannot read
// that it cannot. The photo is placed standing and printed so. The PNG,
// replaced by a blue picture under its old date while the chooser is
// closed, shows blue when the chooser opens again.
#include "Journey.h"

#include "core/ui/VXFolderTree.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "pictures/PicFileList.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "pictures/ui/VXDrawGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>

namespace journeys_journey35_picture_shapes_cases {

using namespace journey;

namespace {

// Near in each of red, green and blue.
bool ShapesColourNear(QColor A, QColor B, int Tolerance = 40)
{
  return std::abs(A.red() - B.red()) <= Tolerance && std::abs(A.green() - B.green()) <= Tolerance &&
         std::abs(A.blue() - B.blue()) <= Tolerance;
}

const QColor ShapesRed(220, 20, 20), ShapesGreen(20, 160, 40), ShapesBlue(30, 40, 210);

// The quarters of a picture of the four colours taken upright: blue, red
// above white, green; Where is the picture's box in Image.
void ExpectStanding(const QImage& Image, const QRect& Where, const char* What)
{
  const auto at = [&](double FX, double FY) {
    return Image.pixelColor(Where.left() + int(FX * Where.width()), Where.top() + int(FY * Where.height()));
  };
  EXPECT_TRUE(ShapesColourNear(at(0.25, 0.25), ShapesBlue))
    << What << ": top left " << at(0.25, 0.25).name().toStdString();
  EXPECT_TRUE(ShapesColourNear(at(0.75, 0.25), ShapesRed)) << What << ": top right";
  EXPECT_TRUE(ShapesColourNear(at(0.25, 0.75), QColor(Qt::white))) << What << ": bottom left";
  EXPECT_TRUE(ShapesColourNear(at(0.75, 0.75), ShapesGreen)) << What << ": bottom right";
}

// The box of the pixels of Image that are not white.
QRect ShapesInk(const QImage& Image, const QRect& Within)
{
  QRect box;
  for (int y = Within.top(); y <= Within.bottom(); ++y)
    for (int x = Within.left(); x <= Within.right(); ++x)
      if (qGray(Image.pixel(x, y)) < 235)
        box |= QRect(x, y, 1, 1);
  return box;
}

// The cell of the chooser's grid that lists File.
int ShapesCell(TDlgSelGrafik* Chooser, const QString& File)
{
  for (int i = 0; i < Chooser->PicList->Count(); ++i)
    if (QFileInfo(Chooser->PicList->Items(i)->FileName).fileName() == File)
      return i;
  return -1;
}

// The thumbnail of cell Index as the screen shows it.
QImage ShapesThumbOnScreen(TDlgSelGrafik* Chooser, int Index)
{
  const int cols = Chooser->Grid->ColCount();
  const QRect cell = Chooser->Grid->CellRect(Index % cols, Index / cols);
  QWidget* view = Chooser->Grid->viewport();
  const QPoint topLeft = view->mapToGlobal(cell.topLeft()) - view->screen()->geometry().topLeft();
  return view->screen()
    ->grabWindow(0, topLeft.x(), topLeft.y(), Chooser->CellWidth, Chooser->CellWidth)
    .toImage()
    .convertToFormat(QImage::Format_RGB32);
}

void ShapesOpenFolder(TDlgSelGrafik* Chooser, const QString& Name)
{
  TVXFolderTree* tree = Chooser->tv;
  QTreeWidgetItem* listed = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const auto found = tree->findItems(Name, Qt::MatchExactly | Qt::MatchRecursive);
    listed = found.isEmpty() ? nullptr : found.first();
    return listed != nullptr;
  }));
  if (tree->currentItem() != listed) {
    tree->scrollToItem(listed);
    Click(tree->viewport(), tree->visualItemRect(listed).center());
  }
  ASSERT_TRUE(WaitFor([&] { return Chooser->Grid->isVisible() && Chooser->PicList->Count() == 5; }))
    << "the folder's pictures are not listed";
  ASSERT_TRUE(WaitFor(
    [&] {
      for (int i = 0; i < Chooser->PicList->Count(); ++i)
        if (!Chooser->PicList->Items(i)->Loaded())
          return false;
      return true;
    },
    20000));
  Settle();
}

} // namespace

TEST(Journey36PictureShapes, PhotosFaxesAndHalfTransparentPicturesShowAsTheirFilesSay)
{
  const QString folder = HomeFolder() + QStringLiteral("/Handy");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("pictures/orientation/exif_orientation_6.jpg")),
                          folder + QStringLiteral("/Foto.jpg")));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("pictures/fax/fax_g3_204x98.tif")),
                          folder + QStringLiteral("/Fax.tif")));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("metafile/wmf/corpus/lo_tdf88163-non-placeable.wmf")),
                          folder + QStringLiteral("/Alt.wmf")));
  QFile(folder + QStringLiteral("/Leer.png")).open(QIODevice::WriteOnly);
  const QString halfPng = folder + QStringLiteral("/Halb.png");
  QImage half(40, 40, QImage::Format_ARGB32);
  half.fill(qRgba(255, 0, 0, 128));
  ASSERT_TRUE(half.save(halfPng));
  const QString katalog = HomeFolder() + QStringLiteral("/Galerie.pdf");
  const QString label = HomeFolder() + QStringLiteral("/Foto.pdf");

  WithNewLabels([&](TMaster* m, TChild* c) {
    const double w = c->Etikett().Breite, h = c->Etikett().Hoehe;
    WithModal(
      [&] { DrawWith(m, c, "cmdLumare", QRectF(QPointF(w / 8, h / 8), QPointF(7 * w / 8, 7 * h / 8))); },
      [&](QWidget* dlg) {
        auto* chooser = qobject_cast<TDlgSelGrafik*>(dlg);
        ASSERT_NE(chooser, nullptr);
        ShapesOpenFolder(chooser, QStringLiteral("Handy"));
        ExpectOnScreen(dlg, QStringLiteral("picture chooser"));
        SaveScreen(QStringLiteral("chooser"));

        // The photo stands, the fax page is twice as wide as tall.
        const int photo = ShapesCell(chooser, QStringLiteral("Foto.jpg"));
        const int fax = ShapesCell(chooser, QStringLiteral("Fax.tif"));
        const int red = ShapesCell(chooser, QStringLiteral("Halb.png"));
        ASSERT_GE(photo, 0);
        ASSERT_GE(fax, 0);
        ASSERT_GE(red, 0);
        const platform::Dib& thumb = chooser->PicList->Items(photo)->DIB;
        EXPECT_EQ(QSize(thumb.Width(), thumb.Height()), QSize(60, 80));
        const platform::Dib& faxThumb = chooser->PicList->Items(fax)->DIB;
        EXPECT_EQ(QSize(faxThumb.Width(), faxThumb.Height()), QSize(80, 39));
        const QImage shownPhoto = ShapesThumbOnScreen(chooser, photo);
        const int inset = (chooser->CellWidth - 80) / 2;
        ExpectStanding(shownPhoto, QRect(inset + 10, inset, 60, 80), "the photo's thumbnail on the screen");
        EXPECT_TRUE(ShapesColourNear(
          ShapesThumbOnScreen(chooser, red).pixelColor(chooser->CellWidth / 2, chooser->CellWidth / 2),
          QColor(255, 0, 0), 6))
          << "the half transparent PNG's thumbnail is not in its full red";

        // "Galerie drucken..." into a PDF.
        WithModals([&] { ClickButton(dlg, QStringLiteral("BtnDrucken")); },
                   {[&](QWidget* settings) {
                      ExpectOnScreen(settings, QStringLiteral("catalogue settings"));
                      ChooseInCombo(Find<QComboBox>(settings, QStringLiteral("cbDrucker")),
                                    QStringLiteral("PDF Datei"));
                      ClickButton(settings, QStringLiteral("BtnOK"));
                    },
                    [&](QWidget* name) {
                      ExpectOnScreen(name, QStringLiteral("PDF file dialog of the catalogue"));
                      EnterFileName(name, katalog);
                    }});
        ASSERT_TRUE(WaitFor([&] { return QFileInfo(katalog).size() > 0 && chooser->isEnabled(); }, 30000));

        // The photo goes on the label.
        const int cols = chooser->Grid->ColCount();
        Click(chooser->Grid->viewport(), chooser->Grid->CellRect(photo % cols, photo / cols).center());
        EXPECT_TRUE(chooser->pStatus->text().endsWith(QStringLiteral("/Handy/Foto.jpg")))
          << chooser->pStatus->text().toStdString();
        ClickButton(dlg, QStringLiteral("BtnOK"));
      });
    Settle();
    TEinzelEtikett* d = c->ActiveDesign();
    ASSERT_EQ(d->GetFigureCount(), 1);
    auto* picture = dynamic_cast<TBild32*>(d->GetFigure(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->Width / picture->Height, 48.0 / 64, 0.01) << "the photo is not placed standing";

    // On the screen.
    ClickButton(m, QStringLiteral("cmdPfeil"));
    Settle();
    QWidget* area = c->MMWin->viewport();
    const QPoint origin = area->mapToGlobal(QPoint(0, 0)) - area->screen()->geometry().topLeft();
    const QPoint tl = At(c, picture->CenterX - picture->Width / 2, picture->CenterY - picture->Height / 2);
    const QPoint br = At(c, picture->CenterX + picture->Width / 2, picture->CenterY + picture->Height / 2);
    const QImage screen = area->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    ExpectStanding(screen, QRect(origin + tl, origin + br), "the placed photo on the screen");
    SaveScreen(QStringLiteral("placed"));

    // Printed on one label into a PDF.
    WithModals([] { Key(Qt::Key_P, Qt::ControlModifier); },
               {[&](QWidget* dlg) {
                  ExpectOnScreen(dlg, QStringLiteral("print dialog"));
                  ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")),
                                QStringLiteral("PDF Datei"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  Retype(Find<QLineEdit>(dlg, QStringLiteral("edNrLabel")), QStringLiteral("1"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  ClickButton(dlg, QStringLiteral("cmdDrucken"));
                },
                [&](QWidget* name) {
                  ExpectOnScreen(name, QStringLiteral("PDF file dialog"));
                  EnterFileName(name, label);
                }});
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(label).size() > 0; }, 20000));

    // Another picture in the PNG's place, under its old date and name (as
    // `cp -p` or an unpacked archive leave it): the chooser shows it.
    const QDateTime date = QFileInfo(halfPng).lastModified();
    QImage blue(50, 30, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    ASSERT_TRUE(blue.save(halfPng, "PNG"));
    {
      QFile f(halfPng);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(halfPng).lastModified(), date);
    WithModal([&] { DrawWith(m, c, "cmdLumare", QRectF(QPointF(w / 8, h / 8), QPointF(w / 4, h / 4))); },
              [&](QWidget* dlg) {
                auto* chooser = qobject_cast<TDlgSelGrafik*>(dlg);
                ASSERT_NE(chooser, nullptr);
                ShapesOpenFolder(chooser, QStringLiteral("Handy"));
                // The folder is listed again as the chooser opens: the old
                // thumbnail would stay.
                int replaced = -1;
                EXPECT_TRUE(WaitFor([&] {
                  replaced = ShapesCell(chooser, QStringLiteral("Halb.png"));
                  if (replaced < 0 || !chooser->PicList->Items(replaced)->Loaded())
                    return false;
                  const platform::Dib& t = chooser->PicList->Items(replaced)->DIB;
                  return QSize(t.Width(), t.Height()) == QSize(80, 48);
                }))
                  << "the chooser keeps the thumbnail of the picture that was replaced";
                ASSERT_GE(replaced, 0);
                Settle();
                const QImage shown = ShapesThumbOnScreen(chooser, replaced);
                EXPECT_TRUE(ShapesColourNear(shown.pixelColor(chooser->CellWidth / 2, chooser->CellWidth / 2),
                                             QColor(0, 0, 255), 12))
                  << "the chooser shows the picture that was replaced";
                SaveScreen(QStringLiteral("chooser_replaced"));
                ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
              });
  });

  // The catalogue: the two unreadable files say so in their squares; in
  // the fax (second cell: *.wmf, *.tif, *.jpg, then *.png) the square inch
  // is square, the photo (third) stands, the PNG (fourth) is red.
  ASSERT_TRUE(QFile::exists(katalog));
  EXPECT_EQ(PdfText(katalog).count(QStringLiteral("gelesen")), 2) << PdfText(katalog).toStdString();
  const int dpi = 100;
  const QImage page = PdfPage(katalog, dpi);
  const double px = dpi / 25.4;
  const auto square = [&](int N) {
    return QRectF((21.8 + 60 * (N % 3)) * px, (37.8 + 75 * (N / 3)) * px, 56.4 * px, 56.4 * px).toRect();
  };
  // The fax's square inch, 53.7 / 8.47 mm across the square, is square.
  const QRect faxInk = ShapesInk(page, square(1));
  EXPECT_NEAR(faxInk.width(), 56.4 / 1.05 / (1728 / 204.0) * px, 2);
  EXPECT_NEAR(faxInk.height(), faxInk.width(), 2);
  const QRect photoInk = ShapesInk(page, square(2));
  EXPECT_NEAR(double(photoInk.width()) / photoInk.height(), 48.0 / 64, 0.05);
  ExpectStanding(page, photoInk, "the photo in the catalogue");
  EXPECT_TRUE(ShapesColourNear(page.pixelColor(square(3).center()), QColor(255, 0, 0), 10))
    << "the half transparent PNG in the catalogue";

  // The label: the photo standing.
  const QImage printed = PdfPage(label, dpi);
  const QRect ink = ShapesInk(printed, printed.rect());
  EXPECT_NEAR(double(ink.width()) / ink.height(), 48.0 / 64, 0.05);
  ExpectStanding(printed, ink, "the printed photo");
}

} // namespace journeys_journey35_picture_shapes_cases
