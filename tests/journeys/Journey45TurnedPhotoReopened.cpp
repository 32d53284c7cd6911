// Journey 45, label edition: a phone photo lies in a folder as the camera
// wrote it, turned by its EXIF orientation (8). The picture chooser shows it
// standing. While the chooser is closed, a tool that keeps dates turns it
// the other way (orientation 6, the file as long as before and under its
// old date): the chooser shows it turned so when it opens again. Placed,
// the photo stands; its box is made an address label's shape, wider than
// tall, through "Größe und Position..."; it still stands, and saved, closed
// and opened again from the recent files it stands as it did.
#include "Journey.h"

#include "core/ZRTRotate90DIB.h"
#include "core/ui/VXFolderTree.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "pictures/PicFileList.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "pictures/ui/VXDrawGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QScreen>

#include <string>

namespace journeys_journey45_turned_photo_reopened_cases {

using namespace journey;

namespace {

// The photo as ImageMagick shows it standing (`convert -auto-orient`).
QImage TurnedReference(int Orientation)
{
  return QImage(
           DataFile(QStringLiteral("pictures/orientation/exif_orientation_%1_upright.png").arg(Orientation)))
    .convertToFormat(QImage::Format_RGB32);
}

// The middles of the four quarters of Where in Image have the colours of
// the reference's quarters.
void ExpectQuartersOf(const QImage& Image, const QRect& Where, const QImage& Reference,
                      const std::string& What)
{
  ASSERT_FALSE(Reference.isNull());
  for (int q = 0; q < 4; ++q) {
    const double fx = q % 2 ? 0.75 : 0.25, fy = q / 2 ? 0.75 : 0.25;
    const QColor got =
      Image.pixelColor(Where.left() + int(fx * Where.width()), Where.top() + int(fy * Where.height()));
    const QColor want = Reference.pixelColor(int(fx * Reference.width()), int(fy * Reference.height()));
    EXPECT_TRUE(std::abs(got.red() - want.red()) <= 40 && std::abs(got.green() - want.green()) <= 40 &&
                std::abs(got.blue() - want.blue()) <= 40)
      << What << ": quarter " << q << " is " << got.name().toStdString() << ", not "
      << want.name().toStdString();
  }
}

// The chooser on the folder Name, its one picture's thumbnail made.
void TurnedOpenFolder(TDlgSelGrafik* Chooser, const QString& Name)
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
  ASSERT_TRUE(WaitFor([&] { return Chooser->Grid->isVisible() && Chooser->PicList->Count() == 1; }))
    << "the folder's photo is not listed";
  ASSERT_TRUE(WaitFor([&] { return Chooser->PicList->Items(0)->Loaded(); }, 20000));
  Settle();
}

// The photo's thumbnail, as held and as the screen shows it in its cell
// (80 pixels square, the 60 x 80 thumbnail in its middle), is the photo
// standing as Orientation turns it.
void ExpectThumbnailStanding(TDlgSelGrafik* Chooser, int Orientation, const std::string& What)
{
  const platform::Dib& thumb = Chooser->PicList->Items(0)->DIB;
  ASSERT_EQ(QSize(thumb.Width(), thumb.Height()), QSize(60, 80)) << What;
  const QImage reference = TurnedReference(Orientation);
  ExpectQuartersOf(thumb.Image().convertToFormat(QImage::Format_RGB32), QRect(0, 0, 60, 80), reference,
                   What + ", held");
  const QRect cell = Chooser->Grid->CellRect(0, 0);
  QWidget* view = Chooser->Grid->viewport();
  const QPoint topLeft = view->mapToGlobal(cell.topLeft()) - view->screen()->geometry().topLeft();
  const QImage shown = view->screen()
                         ->grabWindow(0, topLeft.x(), topLeft.y(), Chooser->CellWidth, Chooser->CellWidth)
                         .toImage()
                         .convertToFormat(QImage::Format_RGB32);
  const int inset = (Chooser->CellWidth - 80) / 2;
  ExpectQuartersOf(shown, QRect(inset + 10, inset, 60, 80), reference, What + ", on the screen");
}

// The picture's box on the screen, from the document window's scale.
QRect TurnedBoxOnScreen(TChild* C, const TBild32& Picture)
{
  QWidget* area = C->MMWin->viewport();
  const QPoint origin = area->mapToGlobal(QPoint(0, 0)) - area->screen()->geometry().topLeft();
  const QPoint tl = At(C, Picture.CenterX - Picture.Width / 2, Picture.CenterY - Picture.Height / 2);
  const QPoint br = At(C, Picture.CenterX + Picture.Width / 2, Picture.CenterY + Picture.Height / 2);
  return QRect(origin + tl, origin + br);
}

QImage TurnedScreen()
{
  QWidget* any = MainWindow();
  return any->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(Journey45TurnedPhotoReopened, APhotoTurnedByItsFileStandsInAWideBoxAndAfterReopening)
{
  const QString folder = HomeFolder() + QStringLiteral("/Handy");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString photo = folder + QStringLiteral("/Foto.jpg");
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("pictures/orientation/exif_orientation_8.jpg")), photo));
  const QString saved = HomeFolder() + QStringLiteral("/Adresse.lzq");

  WithNewLabels([&](TMaster* m, TChild* c) {
    const double w = c->Etikett().Breite, h = c->Etikett().Hoehe;
    const QRectF band(QPointF(w / 8, h / 8), QPointF(7 * w / 8, 7 * h / 8));

    // The chooser shows the photo standing as its file says.
    WithModal([&] { DrawWith(m, c, "cmdLumare", band); },
              [&](QWidget* dlg) {
                auto* chooser = qobject_cast<TDlgSelGrafik*>(dlg);
                ASSERT_NE(chooser, nullptr);
                TurnedOpenFolder(chooser, QStringLiteral("Handy"));
                ExpectOnScreen(dlg, QStringLiteral("picture chooser"));
                ExpectThumbnailStanding(chooser, 8, "the photo's thumbnail");
                ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
              });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 0);

    // Turned the other way by a tool that keeps the file's date: the same
    // number of bytes under the same date.
    const QDateTime date = QFileInfo(photo).lastModified();
    const qint64 size = QFileInfo(photo).size();
    {
      QFile turned(DataFile(QStringLiteral("pictures/orientation/exif_orientation_6.jpg")));
      ASSERT_TRUE(turned.open(QIODevice::ReadOnly));
      const QByteArray bytes = turned.readAll();
      QFile f(photo);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(bytes), bytes.size());
      ASSERT_TRUE(f.flush());
      ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(photo).lastModified(), date);
    ASSERT_EQ(QFileInfo(photo).size(), size);

    WithModal([&] { DrawWith(m, c, "cmdLumare", band); },
              [&](QWidget* dlg) {
                auto* chooser = qobject_cast<TDlgSelGrafik*>(dlg);
                ASSERT_NE(chooser, nullptr);
                TurnedOpenFolder(chooser, QStringLiteral("Handy"));
                ExpectThumbnailStanding(chooser, 6, "the turned photo's thumbnail");
                SaveScreen(QStringLiteral("chooser_turned"));
                Click(chooser->Grid->viewport(), chooser->Grid->CellRect(0, 0).center());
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

    // An address label's shape (89 x 36 mm), as far as the label takes it.
    ClickButton(m, QStringLiteral("cmdPfeil"));
    Settle();
    d->DeselectAll();
    Click(c->MMWin->viewport(), At(c, picture->CenterX, picture->CenterY));
    Settle();
    ASSERT_EQ(d->GetSelectedCount(), 1) << "the click did not select the photo";
    const double boxW = std::min(89.0, 0.9 * w), boxH = boxW * 36 / 89;
    WithModal(
      [] {
        ChooseMenu({QStringLiteral("mnuFormat"), QStringLiteral("mnuFormatGroesse")});
      },
      [&](QWidget* dlg) {
        ExpectOnScreen(dlg, QStringLiteral("position dialog"));
        Retype(Find<QLineEdit>(dlg, QStringLiteral("edWidth")), QString::number(boxW, 'f', 1));
        Retype(Find<QLineEdit>(dlg, QStringLiteral("edHeight")), QString::number(boxH, 'f', 1));
        ClickButton(dlg, QStringLiteral("cmdOK"));
      });
    Settle();
    EXPECT_NEAR(picture->Width, boxW, 0.051);
    EXPECT_NEAR(picture->Height, boxH, 0.051);
    ASSERT_GT(picture->Width, picture->Height);
    d->DeselectAll();
    c->InvalidateWorkArea();
    Settle();
    ExpectQuartersOf(TurnedScreen(), TurnedBoxOnScreen(c, *picture), TurnedReference(6),
                     "the photo in its wide box");
    SaveScreen(QStringLiteral("wide_box"));

    c = SaveCloseAndReopen(m, saved);
    ASSERT_NE(c, nullptr) << "the document did not open again";
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    picture = dynamic_cast<TBild32*>(c->ActiveDesign()->GetFigure(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->Width, boxW, 0.051);
    EXPECT_NEAR(picture->Height, boxH, 0.051);
    EXPECT_TRUE(picture->Picture->Upright) << "the photo lies after reopening";
    c->InvalidateWorkArea();
    Settle();
    ExpectQuartersOf(TurnedScreen(), TurnedBoxOnScreen(c, *picture), TurnedReference(6),
                     "the reopened photo");
    SaveScreen(QStringLiteral("reopened"));
  });
}

} // namespace journeys_journey45_turned_photo_reopened_cases
