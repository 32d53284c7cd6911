// Journey 43, CD edition: with "Etiketten abgrenzen" on, an arc text drawn
// as a square of about 3 mm in ring 1 of a two-ring sheet, 19 letters at
// 8 point, whose letters are taller than its radius: the screen shows its
// guide square alone; printed to the PDF printer (directly, then again with
// the rings as pictures), the ring comes out blank and a message after the
// job names the ring and the text that is missing, as for a rich text cut
// by its box. An arc text on ring 2 whose letters fit prints.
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

#include <QAction>
#include <QComboBox>
#include <QFile>

namespace journeys_journey43_cd_arc_text_too_small_cases {

using namespace journey;

namespace {

// The sheet's clip regions (the rings) in millimetres, and their names.
QList<QRectF> ClipRings(TChild* C, QStringList* Names)
{
  QList<QRectF> out;
  const TMMRgnList& r = C->Etikett().Regionen;
  for (int i = 0; i < r.Count(); ++i)
    if (r.GetItem(i)->Flags & rfClip) {
      out << QRectF(QPointF(r.GetItem(i)->Left, r.GetItem(i)->Top),
                    QPointF(r.GetItem(i)->Right, r.GetItem(i)->Bottom));
      *Names << r.GetItem(i)->Name;
    }
  return out;
}

QRect PixelsOf(const QRectF& MM, int Dpi)
{
  const double k = Dpi / 25.4;
  return QRectF(MM.left() * k, MM.top() * k, MM.width() * k, MM.height() * k).toRect();
}

// The arc text dialog: Text at Size point.
void TypeArcText(QWidget* Dialog, const QString& Text, const QString& Size)
{
  EXPECT_EQ(Dialog->objectName(), QStringLiteral("DlgRTFRotText"));
  ExpectOnScreen(Dialog, QStringLiteral("arc text dialog"));
  Click(Find(Dialog, QStringLiteral("rtf")));
  Type(Text);
  Key(Qt::Key_A, Qt::ControlModifier);
  ChooseInCombo(Find<QComboBox>(Dialog, QStringLiteral("cbSize")), Size);
  ClickButton(Dialog, QStringLiteral("BtnOK"));
}

} // namespace

TEST(Journey43CDArcTextTooSmall, NamedAfterThePrintAsARichTextIs)
{
  const QString pdf = HomeFolder() + QStringLiteral("/Rundtext.pdf");
  const QString text = QStringLiteral("Zwanzig Buchstaben!");
  QList<QRectF> rings;
  QStringList names;
  QRectF small;
  const std::vector<WindowHandler> start{[](QWidget* dlg) {
    ExpectOnScreen(dlg, QStringLiteral("template chooser"));
    ClickButton(dlg, QStringLiteral("BtnOK"));
  }};
  RunEdition(Edition::CD, {}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    rings = ClipRings(c, &names);
    ASSERT_EQ(rings.size(), 2);
    QAction* clipRing = m->Action(QStringLiteral("mnuClipRing"));
    ASSERT_NE(clipRing, nullptr);
    // The View menu's item, once the commands are refreshed.
    EXPECT_TRUE(WaitFor([&] { return clipRing->isVisible() && clipRing->isChecked(); }))
      << "visible " << clipRing->isVisible() << ", checked " << clipRing->isChecked();
    QWidget* area = c->MMWin->viewport();

    // A text that fits around ring 2.
    WithModal(
      [&] {
        ClickButton(m, QStringLiteral("cmdRotateText"));
        Drag(area, At(c, rings[1].left() + 10, rings[1].top() + 10),
             At(c, rings[1].right() - 10, rings[1].bottom() - 10));
      },
      [](QWidget* dlg) { TypeArcText(dlg, QStringLiteral("Passt herum"), QStringLiteral("20")); });
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);

    // Ring 1 fills the window; a square of about 3 mm near its top.
    ClickButton(c, QStringLiteral("ZoomButton1"));
    Settle();
    const QPointF top(rings[0].center().x(), rings[0].top() + 20);
    WithModal(
      [&] {
        ClickButton(m, QStringLiteral("cmdRotateText"));
        Drag(area, At(c, top.x() - 1.5, top.y() - 1.5), At(c, top.x() + 1.5, top.y() + 1.5));
      },
      [&](QWidget* dlg) { TypeArcText(dlg, text, QStringLiteral("8")); });
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 2);
    auto* arc = dynamic_cast<TRotateRTFText*>(c->ActiveDesign()->GetFigure(1));
    ASSERT_NE(arc, nullptr);
    // 8 point letters reach 2.2 mm above their baseline.
    EXPECT_NEAR(arc->Width, 3, 0.5);
    EXPECT_TRUE(arc->RTFText().contains("\\fs16")) << arc->RTFText().constData();
    small = QRectF(arc->CenterX - arc->Width / 2 - 3, arc->CenterY - arc->Height / 2 - 3, arc->Width + 6,
                   arc->Height + 6);
    ExpectOnScreen(m, QStringLiteral("main window with the small arc text"));
    SaveScreen(QStringLiteral("small arc text"));

    // Printed twice: directly, then with the rings as pictures. Each job
    // ends with the note, closed with Enter.
    for (const char* style : {"rbNormal", "rbSeiteAlsBitmap"}) {
      SCOPED_TRACE(style);
      QFile::remove(pdf);
      Click(area, QPoint(4, 4)); // nothing selected, the window has the keys
      QString told;
      WithModals([] { Key(Qt::Key_P, Qt::ControlModifier); },
                 {[&](QWidget* dlg) {
                    EXPECT_EQ(dlg->objectName(), QStringLiteral("CILDruckDlg"));
                    ExpectOnScreen(dlg, QStringLiteral("print dialog"));
                    ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")),
                                  QStringLiteral("PDF Datei"));
                    ClickButton(dlg, QString::fromLatin1(style));
                    ClickButton(dlg, QStringLiteral("BtnOK"));
                  },
                  [&](QWidget* name) { EnterFileName(name, pdf); },
                  [&](QWidget* box) {
                    ExpectOnScreen(box, QStringLiteral("message about the arc text"));
                    told = box->property("text").toString();
                    Key(Qt::Key_Return);
                  }},
                 60000);
      EXPECT_EQ(told,
                QStringLiteral("Auf diesen Etiketten (Anzahl: 1) passte ein Text nicht in sein Feld; was "
                               "nicht hineinpasste, fehlt (Seite/Position und fehlender Text): \n1/") +
                  names[0] + QStringLiteral(" (") + text + QStringLiteral(")"))
        << told.toStdString();
      ASSERT_TRUE(QFile::exists(pdf));
      const int dpi = 100;
      const QImage page = PdfPage(pdf, dpi);
      // Blank where the small text stands; the other text on ring 2.
      EXPECT_EQ(InkIn(page, PixelsOf(small, dpi)), 0);
      EXPECT_GT(InkIn(page, PixelsOf(rings[1], dpi)), 0.001);
    }
  });
}

} // namespace journeys_journey43_cd_arc_text_too_small_cases
