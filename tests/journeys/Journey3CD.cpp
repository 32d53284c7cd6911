// Journey 3, CD edition: New through the template chooser (two rings on an
// A4 sheet); an arc text on the second ring, its size picked in its dialog;
// the zoom bar's "Ring 1" and a picture in the middle of that ring; printed
// to the PDF printer: the ink lies on the rings and nowhere else.
#include "Journey.h"

#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/Figure.h"
#include "document/MMRgn.h"
#include "document/RotateRTFText.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace journeys_journey3_cd_cases {

using namespace journey;

namespace {

// The sheet's zoom regions (the rings) in millimetres.
QList<QRectF> Rings(TChild* C)
{
  QList<QRectF> out;
  const TMMRgnList& r = C->Etikett().Regionen;
  for (int i = 0; i < r.Count(); ++i)
    if (r.GetItem(i)->Flags & rfZoom)
      out << QRectF(QPointF(r.GetItem(i)->Left, r.GetItem(i)->Top),
                    QPointF(r.GetItem(i)->Right, r.GetItem(i)->Bottom));
  return out;
}

QRect PixelsOf(const QRectF& MM, int Dpi)
{
  const double k = Dpi / 25.4;
  return QRectF(MM.left() * k, MM.top() * k, MM.width() * k, MM.height() * k).toRect();
}

// Ink of Page outside all of Boxes.
double InkOutside(const QImage& Page, const QList<QRect>& Boxes)
{
  int ink = 0, all = 0;
  for (int y = 0; y < Page.height(); ++y)
    for (int x = 0; x < Page.width(); ++x) {
      bool inside = false;
      for (const QRect& b : Boxes)
        inside = inside || b.contains(x, y);
      if (inside)
        continue;
      ++all;
      const QRgb p = Page.pixel(x, y);
      if (qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200)
        ++ink;
    }
  return all ? double(ink) / all : 0;
}

} // namespace

TEST(Journey3CD, ArcTextPictureOnARingPrinted)
{
  const QString pictures = HomeFolder() + QStringLiteral("/Bilder");
  ASSERT_TRUE(QDir().mkpath(pictures));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("pictures/png_palette_8bit.png")),
                          pictures + QStringLiteral("/logo.png")));
  const QString pdf = HomeFolder() + QStringLiteral("/CD.pdf");
  QList<QRectF> rings;
  TRotateRTFText* arc = nullptr;

  const std::vector<WindowHandler> start{[](QWidget* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("DlgSelEtikett"));
    ExpectOnScreen(dlg, QStringLiteral("template chooser"));
    auto* list = Find<QListWidget>(dlg, QStringLiteral("lbEtikett"));
    ASSERT_NE(list, nullptr);
    // The first row: "CD-Etiketten - Ø114 mm", two rings on A4.
    ASSERT_GT(list->count(), 0);
    Click(list->viewport(), list->visualItemRect(list->item(0)).center());
    ClickButton(dlg, QStringLiteral("BtnOK"));
  }};
  RunEdition(Edition::CD, {}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    ExpectOnScreen(m, QStringLiteral("main window"));
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    // The name a new document is given lies in a folder that is there (this
    // home has no documents folder).
    EXPECT_TRUE(QFileInfo(QFileInfo(c->Session().FileName).absolutePath()).isDir())
      << c->Session().FileName.toStdString();
    rings = Rings(c);
    ASSERT_EQ(rings.size(), 2);
    QWidget* area = c->MMWin->viewport();

    // The arc text around the second ring, 20 point picked from the size list.
    WithModal(
      [&] {
        ClickButton(m, QStringLiteral("cmdRotateText"));
        Drag(area, At(c, rings[1].left(), rings[1].top()), At(c, rings[1].right(), rings[1].bottom()));
      },
      [](QWidget* dlg) {
        EXPECT_EQ(dlg->objectName(), QStringLiteral("DlgRTFRotText"));
        ExpectOnScreen(dlg, QStringLiteral("arc text dialog"));
        Click(Find(dlg, QStringLiteral("rtf")));
        Type(QStringLiteral("Rundherum"));
        Key(Qt::Key_A, Qt::ControlModifier);
        ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbSize")), QStringLiteral("20"));
        ClickButton(dlg, QStringLiteral("BtnOK"));
      });
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    arc = dynamic_cast<TRotateRTFText*>(c->ActiveDesign()->GetFigure(0));
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->RTFText().contains("\\fs40")) << arc->RTFText().constData();
    EXPECT_TRUE(arc->RTFText().contains("Rundherum")) << arc->RTFText().constData();

    // "Ring 1" of the zoom bar: the ring fills the window, the bar shows the
    // new zoom.
    auto* zoom = Find<QLabel>(c, QStringLiteral("ZoomValue"));
    ASSERT_NE(zoom, nullptr);
    const QString before = zoom->text();
    EXPECT_TRUE(before.endsWith(QLatin1Char('%'))) << before.toStdString();
    ClickButton(c, QStringLiteral("ZoomButton1"));
    Settle();
    EXPECT_NE(zoom->text(), before);
    EXPECT_EQ(zoom->text(), QString::number(qRound(c->MMWin->GetZoom() * 100)) + QLatin1Char('%'));
    ExpectOnScreen(m, QStringLiteral("main window zoomed to ring 1"));

    // A picture in the middle of ring 1.
    const QPointF middle = rings[0].center();
    WithModal(
      [&] {
        ClickButton(m, QStringLiteral("cmdLumare"));
        Drag(area, At(c, middle.x() - 15, middle.y() - 10), At(c, middle.x() + 15, middle.y() + 10));
      },
      ChooseFirstPicture);
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 2);
    SaveScreen(QStringLiteral("drawn"));

    // Print: the print dialog (no ink-jet question for the PDF printer; the
    // rings as pictures, the laser printer's style), the PDF file's name.
    Click(area, At(c, middle.x(), rings[0].top() - 2));
    WithModals([] { Key(Qt::Key_P, Qt::ControlModifier); },
               {[](QWidget* dlg) {
                  EXPECT_EQ(dlg->objectName(), QStringLiteral("CILDruckDlg"));
                  ExpectOnScreen(dlg, QStringLiteral("print dialog"));
                  ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")),
                                QStringLiteral("PDF Datei"));
                  ClickButton(dlg, QStringLiteral("rbSeiteAlsBitmap"));
                  ClickButton(dlg, QStringLiteral("BtnOK"));
                },
                [&](QWidget* name) {
                  ExpectOnScreen(name, QStringLiteral("PDF file dialog"));
                  EnterFileName(name, pdf);
                }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf); }, 20000));

    // The size typed into the arc text's dialog.
    ClickButton(c, QStringLiteral("ZoomButton0"));
    Settle();
    WithModal([&] { DoubleClick(area, At(c, rings[1].center().x(), rings[1].top() + 4)); },
              [](QWidget* dlg) {
                EXPECT_EQ(dlg->objectName(), QStringLiteral("DlgRTFRotText"));
                Click(Find(dlg, QStringLiteral("rtf")));
                Key(Qt::Key_A, Qt::ControlModifier);
                auto* size = Find<QComboBox>(dlg, QStringLiteral("cbSize"));
                ASSERT_NE(size, nullptr);
                ASSERT_NE(size->lineEdit(), nullptr);
                Retype(size->lineEdit(), QStringLiteral("24"));
                EXPECT_EQ(size->currentText(), QStringLiteral("24"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    EXPECT_TRUE(arc->RTFText().contains("\\fs48")) << arc->RTFText().constData();
    EXPECT_TRUE(arc->RTFText().contains("Rundherum}")) << arc->RTFText().constData();
  });

  ASSERT_EQ(rings.size(), 2);
  ASSERT_TRUE(QFile::exists(pdf));
  const int dpi = 50;
  const QImage page = PdfPage(pdf, dpi);
  const QRect ring1 = PixelsOf(rings[0], dpi), ring2 = PixelsOf(rings[1], dpi);
  // The picture fills the middle of ring 1; the arc text runs along ring 2.
  EXPECT_GT(InkIn(page, PixelsOf(QRectF(rings[0].center() - QPointF(10, 6), QSizeF(20, 12)), dpi)), 0.5);
  EXPECT_GT(InkIn(page, ring2), 0.005);
  EXPECT_LT(InkIn(page, PixelsOf(QRectF(rings[1].center() - QPointF(10, 10), QSizeF(20, 20)), dpi)), 0.001);
  EXPECT_LT(InkOutside(page, {ring1, ring2}), 0.0005);
}

} // namespace journeys_journey3_cd_cases
