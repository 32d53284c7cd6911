/*
 * Defines one sheet of labels on a fixed-size dialog. A private sketch widget paints a sheet
 * corner with four labels and red dimension bars. The six length edits are its children, placed on
 * those bars; the two count edits and the name field sit below it. FailedChecks runs every size
 * and count test independently, and cmdOKClick accepts only when none fails. SetValues fills the
 * edits from a TEtikett. GetValues writes them back in a single SetLayout call, and touches the
 * name only when it was edited.
 */
#include "newdoc/ui/DlgDefEtikett.h"

#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/ZRTValidateEdit.h"
#include "core/ui/kEnterAsTab.h"
#include "document/Etikett.h"
#include "platform/Services.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// The sketch: part of a sheet with four labels and the red dimension bars
// the edits sit on.
class TSheetSketch : public QWidget
{
public:
  explicit TSheetSketch(QWidget* Parent) : QWidget(Parent) { setObjectName(QStringLiteral("Sketch")); }

  // Label rectangles of the sketch, row by row.
  static QRect LabelRect(int Column, int Row) { return QRect(70 + Column * 150, 60 + Row * 100, 130, 80); }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // The sheet's corner.
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The outline runs from (20, 15) to the widget's last pixel column and row, so the sheet's
    // left and top margins stay visible inside the widget.
    p.drawRect(20, 15, width() - 21, height() - 16);
    p.setBrush(QColor(0xFF, 0xF8, 0xE0));
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c)
        p.drawRoundedRect(LabelRect(c, r), 6, 6);
    p.setPen(QPen(Qt::red, 1));
    // Each bar is a line with 8 px end ticks, so its two ends stay readable where it touches a
    // label edge.
    auto hbar = [&](int X1, int X2, int Y) {
      p.drawLine(X1, Y, X2, Y);
      p.drawLine(X1, Y - 4, X1, Y + 4);
      p.drawLine(X2, Y - 4, X2, Y + 4);
    };
    auto vbar = [&](int Y1, int Y2, int X) {
      p.drawLine(X, Y1, X, Y2);
      p.drawLine(X - 4, Y1, X + 4, Y1);
      p.drawLine(X - 4, Y2, X + 4, Y2);
    };
    const QRect a = LabelRect(0, 0), b = LabelRect(1, 0), c = LabelRect(0, 1);
    // Bars start at 21 and 16, one pixel inside the sheet border drawn at 20 and 15, so each
    // margin bar measures from the sheet edge to the label.
    hbar(21, a.left(), a.top() + 20);              // left margin
    vbar(16, a.top(), a.left() + 20);              // top margin
    // QRect::right() is left + width - 1, so the gap bar starts one pixel later. Example:
    // a.right() = 199, so the bar runs 200..220 and covers the 20 px gap exactly.
    hbar(a.right() + 1, b.left(), b.top() + 55);   // horizontal gap
    vbar(a.bottom() + 1, c.top(), c.left() + 100); // vertical gap
    hbar(b.left(), b.right(), b.bottom() - 20);    // width
    vbar(c.top(), c.bottom(), c.left() + 110);     // height
  }
};

// The fields check as the program's other number fields do: a value out of
// its range gets the range message when it is left and on OK, and the dialog
// stays, so no stock beyond a sheet comes of it.
TZRTFloatEdit* MmEdit(QWidget* Parent, const char* Name, const char* Hint, int X, int Y)
{
  // The range 0..297 is checked per field only. Whether all labels fit on the sheet together is
  // decided by FailedChecks.
  auto* e = new TZRTFloatEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setToolTip(QString::fromUtf8(Hint));
  e->LowerLimit = 0;
  e->UpperLimit = 297;
  SetFormChecks(*e);
  // Lengths start at 0 and counts at 1. A fresh dialog therefore fails only the size check (MSG2)
  // until a width and height are entered.
  e->SetValue(0);
  e->setGeometry(X, Y, 50, 21);
  return e;
}

TZRTIntegerEdit* CountEdit(QWidget* Parent, const char* Name, const char* Hint, int X, int Y)
{
  auto* e = new TZRTIntegerEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setToolTip(QString::fromUtf8(Hint));
  e->LowerLimit = 0;
  e->UpperLimit = 100;
  SetFormChecks(*e);
  e->SetValue(1);
  e->setGeometry(X, Y, 40, 21);
  return e;
}

} // namespace

TDlgDefEtikett::TDlgDefEtikett(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgDefEtikett"));
  setWindowTitle(QStringLiteral("Etikett definieren"));
  setFixedSize(420, 370);
  Sketch = new TSheetSketch(this);
  Sketch->setGeometry(0, 0, 420, 270);
  const QRect a = TSheetSketch::LabelRect(0, 0), b = TSheetSketch::LabelRect(1, 0),
              c = TSheetSketch::LabelRect(0, 1);
  // These six edits are children of Sketch, so their positions are in sketch coordinates. Each
  // sits beside its bar; for example edRX is at y a.top() + 22, just below its bar at a.top() +
  // 20.
  edRX = MmEdit(Sketch, "edRX", "waagrechter Randabstand", 22, a.top() + 22);
  edRY = MmEdit(Sketch, "edRY", "senkrechter Randabstand", a.left() + 25, 25);
  edAX = MmEdit(Sketch, "edAX", "waagrechter Etikettenabstand", a.right() - 25, b.top() + 57);
  edAY = MmEdit(Sketch, "edAY", "senkrechter Etikettenabstand", c.left() + 15, a.bottom() - 1);
  edX = MmEdit(Sketch, "edX", "Breite des Etiketts", b.left() + 40, b.bottom() - 45);
  edY = MmEdit(Sketch, "edY", "Höhe des Etiketts", c.left() + 52, c.top() + 40);
  // The count edits belong to the dialog itself, below the 270 px sketch.
  edNX = CountEdit(this, "edNX", "Anzahl der Etiketten in horizontaler Richtung", 300, 278);
  edNY = CountEdit(this, "edNY", "Anzahl der Etiketten in vertikaler Richtung", 360, 278);
  auto* nxLabel = new QLabel(QStringLiteral("Anzahl (waagrecht x senkrecht):"), this);
  nxLabel->setObjectName(QStringLiteral("lAnzahl"));
  nxLabel->setGeometry(10, 280, 285, 17);
  lBezeichnung = new QLabel(QStringLiteral("Bezeichnung:"), this);
  lBezeichnung->setObjectName(QStringLiteral("lBezeichnung"));
  lBezeichnung->setGeometry(10, 310, 90, 17);
  edBezeichnung = new QLineEdit(this);
  edBezeichnung->setObjectName(QStringLiteral("edBezeichnung"));
  edBezeichnung->setGeometry(100, 307, 310, 21);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdOK->setGeometry(250, 338, 75, 25);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  cmdAbbrechen->setGeometry(335, 338, 75, 25);
  // OK goes through the checks in cmdOKClick; Abbrechen rejects directly, without any check.
  connect(cmdOK, &QPushButton::clicked, this, [this] { RunCommand([&] { cmdOKClick(); }); });
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  kEnterAsTab1 = new TkEnterAsTab(this);
  kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));
  const QList<QWidget*> order{edRX, edRY, edAX,          edAY,  edX,         edY,
                              edNX, edNY, edBezeichnung, cmdOK, cmdAbbrechen};
  // Chains neighbours pairwise, so Tab visits the edits in list order, independent of creation
  // order or parent widget.
  for (qsizetype i = 1; i < order.size(); ++i)
    setTabOrder(order[i - 1], order[i]);
  Loaded();
}

// The counts stay ints and the lengths become floats. Every test runs, so several keys can come
// back together.
QStringList TDlgDefEtikett::FailedChecks() const
{
  // Single precision, as the sheet stores its lengths.
  const int nx = edNX->GetValue(), ny = edNY->GetValue();
  const float x = float(edX->GetValue()), y = float(edY->GetValue());
  const float rx = float(edRX->GetValue()), ry = float(edRY->GetValue());
  const float ax = float(edAX->GetValue()), ay = float(edAY->GetValue());
  QStringList failed;
  if (nx == 0 || ny == 0)
    failed << QStringLiteral("IDS_DLGDEFETIKETTMSG1");
  if (x <= 0 || y <= 0)
    failed << QStringLiteral("IDS_DLGDEFETIKETTMSG2");
  // The width used is left margin + nx labels + (nx - 1) gaps. Example: rx 5, nx 2, x 100, ax 3
  // gives 208 and passes; x 102 gives 212 and fails. With nx = 0 the gap term is negative, but
  // MSG1 already fails.
  if (rx + float(nx) * x + float(nx - 1) * ax > 211.0f)
    failed << QStringLiteral("IDS_DLGDEFETIKETTMSG3");
  if (ry + float(ny) * y + float(ny - 1) * ay > 298.0f)
    failed << QStringLiteral("IDS_DLGDEFETIKETTMSG4");
  // Example: 33 x 32 = 1056 labels fails, while 32 x 32 = 1024 passes.
  if (nx * ny > 1024)
    failed << QStringLiteral("IDS_DLGDEFETIKETTMSG5");
  return failed;
}

void TDlgDefEtikett::cmdOKClick()
{
  const QStringList failed = FailedChecks();
  // One error box per failing key, in the order FailedChecks found them. The dialog stays open as
  // long as any check failed.
  for (const QString& key : failed)
    platform::Messages().MessageBox(GetLangText(key), windowTitle(), platform::MsgType::Error,
                                    platform::mbOK);
  if (failed.isEmpty())
    accept();
}

void TDlgDefEtikett::SetValues(const TEtikett& E)
{
  edRX->SetValue(E.RandLinks);
  edRY->SetValue(E.RandOben);
  edAX->SetValue(E.AbstandX);
  edAY->SetValue(E.AbstandY);
  edX->SetValue(E.Breite);
  edY->SetValue(E.Hoehe);
  edNX->SetValue(E.AnzahlX);
  edNY->SetValue(E.AnzahlY);
  edBezeichnung->setText(E.Bezeichnung);
}

void TDlgDefEtikett::GetValues(TEtikett& E) const
{
  // All eight numbers go into a single SheetLayout and are applied in one SetLayout call, not as
  // eight separate field updates.
  SheetLayout L;
  L.Breite = float(edX->GetValue());
  L.Hoehe = float(edY->GetValue());
  L.RandLinks = float(edRX->GetValue());
  L.RandOben = float(edRY->GetValue());
  L.AbstandX = float(edAX->GetValue());
  L.AbstandY = float(edAY->GetValue());
  L.AnzahlX = edNX->GetValue();
  L.AnzahlY = edNY->GetValue();
  E.SetLayout(L);
  // A name left as it was keeps its origin: only an edited one is the user's.
  if (edBezeichnung->text() != E.Bezeichnung)
    E.SetBezeichnung(edBezeichnung->text());
}
