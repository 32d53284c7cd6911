/*
 * Adds optional controls to the base printer dialog: a page range ("Seiten", "von:", "bis:") and a
 * print-style group with two drawn pictures, both hidden at first. SetOptions decides which of
 * them appear; showing the style group moves it below the range box, pushes the lower controls
 * down and makes the dialog taller. Focus-in events on the range edits set FromEntered/ToEntered,
 * and only once a flag is set does a text change in that edit check "Seiten". Values the
 * constructor or SetPageFrom/SetPageTo put in before then leave the range choice alone. On OK the
 * base confirmation runs first, then the copy count goes to the application printer.
 */
#include "printing/ui/VXDruckDlg.h"

#include "core/FillData.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/ZRTValidateEdit.h"
#include "platform/CanvasPrinter.h"
#include "printing/PrinterChoice.h"
#include "printing/ui/FormBuild.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A page with a large letter, upright or mirrored, for the style group.
QPixmap StylePicture(bool Mirrored)
{
  // 44 × 56 is the size Image1 and Image2 are placed at, so the pixmap fills its label without
  // scaling.
  QImage Img(44, 56, QImage::Format_RGB32);
  Img.fill(Qt::white);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  P.setPen(QPen(Qt::black, 1));
  P.drawRect(0, 0, 43, 55);
  // These three lines draw the folded top-right corner: a triangle from (31, 0) to (43, 12).
  P.drawLine(31, 0, 43, 12);
  P.drawLine(31, 0, 31, 12);
  P.drawLine(31, 12, 43, 12);
  QFont F(QStringLiteral("Sans Serif"));
  F.setPixelSize(34);
  F.setBold(true);
  P.setFont(F);
  // Translating by the width and flipping x maps x to 44 − x, so the letter lands reversed in the
  // same rectangle; the frame was drawn before the flip and stays as it is.
  if (Mirrored) {
    P.translate(44, 0);
    P.scale(-1, 1);
  }
  P.drawText(QRect(0, 6, 44, 50), Qt::AlignCenter, QStringLiteral("R"));
  P.end();
  return QPixmap::fromImage(Img);
}

// A picture label that chooses its radio button when clicked.
class ClickFilter : public QObject
{
public:
  ClickFilter(QObject* Parent, std::function<void()> Click) : QObject(Parent), FClick(std::move(Click)) {}

protected:
  // Always returns false, so the label still receives the press; the filter only adds the radio
  // choice.
  bool eventFilter(QObject*, QEvent* E) override
  {
    if (E->type() == QEvent::MouseButtonPress)
      RunCommand(FClick);
    return false;
  }

private:
  std::function<void()> FClick;
};

} // namespace

TVXDruckDlg::TVXDruckDlg(QWidget* Parent) : TPrinterDialogBase(Parent)
{
  setObjectName(QStringLiteral("VXDruckDlg"));

  // Starts disabled and hidden; only SetOptions with opPages enables it and shows it together with
  // the four range controls.
  rbSeiten = PlaceText<QRadioButton>(gbDruckbereich, "rbSeiten", "Seiten", 12, 66, 72, 20);
  rbSeiten->setEnabled(false);
  rbSeiten->hide();
  lblVon = PlaceText<QLabel>(gbDruckbereich, "lblVon", "von:", 84, 68, 32, 16);
  edVon = Place(new TZRTIntegerEdit(gbDruckbereich), "edVon", 118, 64, 38, 22);
  edVon->SetValue(0);
  lblBis = PlaceText<QLabel>(gbDruckbereich, "lblBis", "bis:", 162, 68, 24, 16);
  edBis = Place(new TZRTIntegerEdit(gbDruckbereich), "edBis", 186, 64, 38, 22);
  edBis->SetValue(0);
  lblVon->setBuddy(edVon);
  lblBis->setBuddy(edBis);
  for (QWidget* W : {static_cast<QWidget*>(lblVon), static_cast<QWidget*>(edVon),
                     static_cast<QWidget*>(lblBis), static_cast<QWidget*>(edBis)})
    W->hide();

  // The y position here is provisional: SetOptions moves the group below gbDruckbereich when it
  // first shows it.
  gbDruckstil = Place(new QGroupBox(QStringLiteral("Druckstil"), this), "gbDruckstil", 8, 242, 230, 118);
  Image1 = Place(new QLabel(gbDruckstil), "Image1", 24, 22, 44, 56);
  Image1->setPixmap(StylePicture(false));
  Image2 = Place(new QLabel(gbDruckstil), "Image2", 134, 22, 44, 56);
  Image2->setPixmap(StylePicture(true));
  Label6 = PlaceText<QLabel>(gbDruckstil, "Label6", "Normal", 32, 84, 90, 16);
  Label7 = PlaceText<QLabel>(gbDruckstil, "Label7", "Spiegelverkehrt", 132, 84, 96, 16);
  rbNormal = Place(new QRadioButton(gbDruckstil), "rbNormal", 12, 84, 18, 18);
  rbGespiegelt = Place(new QRadioButton(gbDruckstil), "rbGespiegelt", 114, 84, 18, 18);
  rbNormal->setChecked(true);
  gbDruckstil->hide();
  // Each filter goes on both the picture and its caption, so a press on either chooses the
  // matching radio button through SetMirrored. Both filters are children of the dialog and are
  // destroyed with it.
  auto* Normal = new ClickFilter(this, [this] { SetMirrored(false); });
  auto* Mirrored = new ClickFilter(this, [this] { SetMirrored(true); });
  Image1->installEventFilter(Normal);
  Label6->installEventFilter(Normal);
  Image2->installEventFilter(Mirrored);
  Label7->installEventFilter(Mirrored);

  // Values the program sets do not choose the range; the user's do.
  connect(edVon, &QLineEdit::textChanged, this, [this] {
    // FromEntered is set by eventFilter on the first focus-in. Until then, the SetValue calls of
    // the constructor and SetPageFrom change the text without checking "Seiten".
    if (FromEntered)
      rbSeiten->setChecked(true);
  });
  connect(edBis, &QLineEdit::textChanged, this, [this] {
    if (ToEntered)
      rbSeiten->setChecked(true);
  });
  // The dialog filters both edits itself to see focus-in; see eventFilter.
  edVon->installEventFilter(this);
  edBis->installEventFilter(this);
  // An empty end of the range takes the other end.
  edVon->OnInvalidEntry = [this](QObject*, QString& Text, bool& Valid) {
    // Example: "von:" emptied while "bis:" holds 5 becomes 5, a one-page range. Only blank text is
    // replaced; for other invalid text Valid stays as the edit set it.
    if (Text.trimmed().isEmpty()) {
      Text = edBis->text();
      Valid = true;
    }
  };
  edBis->OnInvalidEntry = [this](QObject*, QString& Text, bool& Valid) {
    if (Text.trimmed().isEmpty()) {
      Text = edVon->text();
      Valid = true;
    }
  };

  // The flags are reset after these calls, so nothing they do to the edits counts as the user
  // entering them.
  Loaded();
  FormCreate();
  FromEntered = false;
  ToEntered = false;
}

TVXDruckDlg::~TVXDruckDlg() = default;

bool TVXDruckDlg::eventFilter(QObject* Watched, QEvent* Event)
{
  // Only focus-in is examined; every event then goes on to the base filter unchanged.
  if (Event->type() == QEvent::FocusIn) {
    if (Watched == edVon)
      FromEntered = true;
    else if (Watched == edBis)
      ToEntered = true;
  }
  return TPrinterDialogBase::eventFilter(Watched, Event);
}

void TVXDruckDlg::UpdatePrinterInfo()
{
  TPrinterDialogBase::UpdatePrinterInfo();
  // The checkbox is reloaded from the stored setting on each printer update, and UseScanlines is
  // set to match it.
  cbUseScanlines->setChecked(ReadUseScanlines());
  UseScanlines = cbUseScanlines->isChecked();
}

void TVXDruckDlg::SetOptions(int Mask)
{
  FOptions = Mask;
  rbMarkierung->setEnabled(Mask & opSelection);
  const bool Pages = Mask & opPages;
  rbSeiten->setEnabled(Pages);
  for (QWidget* W :
       {static_cast<QWidget*>(rbSeiten), static_cast<QWidget*>(lblVon), static_cast<QWidget*>(edVon),
        static_cast<QWidget*>(lblBis), static_cast<QWidget*>(edBis)})
    W->setVisible(Pages);
  // The isHidden test makes the growth happen once: a later call with opDruckstil finds the group
  // shown and moves nothing. Clearing the bit later does not hide the group.
  if ((Mask & opDruckstil) && gbDruckstil->isHidden()) {
    // bottom() is the last pixel row, so + 1 is the first free row and + 8 is the gap. Example: a
    // box at y 10 with height 200 has bottom 209, so the group goes to y 218.
    gbDruckstil->move(gbDruckbereich->x(), gbDruckbereich->geometry().bottom() + 1 + 8);
    gbDruckstil->show();
    // Example: a group height of 118 gives Grow 126. OK, Cancel and the scan-line controls move
    // down 126, and the fixed height grows by 126.
    const int Grow = gbDruckstil->height() + 8;
    for (QWidget* W : {static_cast<QWidget*>(BtnOK), static_cast<QWidget*>(BtnAbbrechen),
                       static_cast<QWidget*>(cbUseScanlines), static_cast<QWidget*>(lblUseScanlines)})
      MoveControlBy(W, 0, Grow);
    setFixedSize(width(), height() + Grow);
  }
}

int TVXDruckDlg::GetRange() const
{
  if (rbSeiten->isChecked())
    return 2;
  if (rbMarkierung->isChecked())
    return 1;
  return 0;
}

int TVXDruckDlg::GetPageFrom() const { return edVon->GetValue(); }
void TVXDruckDlg::SetPageFrom(int Value) { edVon->SetValue(Value); }
int TVXDruckDlg::GetPageTo() const { return edBis->GetValue(); }
void TVXDruckDlg::SetPageTo(int Value) { edBis->SetValue(Value); }

// Both buttons sit in gbDruckstil, so checking one unchecks the other.
void TVXDruckDlg::SetMirrored(bool Value) { (Value ? rbGespiegelt : rbNormal)->setChecked(true); }

void TVXDruckDlg::Confirmed()
{
  // The base confirmation runs before the copies are handed to the printer.
  TPrinterDialogBase::Confirmed();
  platform::ApplicationPrinter().SetCopies(GetCopies());
}
