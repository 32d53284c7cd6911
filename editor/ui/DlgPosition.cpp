/*
 * Edits the centre, size and angle of a figure in a dialog whose three groups are switched on by
 * bit flags. When bit 4 is set, leaving the width or height edit recomputes the other side from
 * the ratio the figure had when the dialog was shown. ExecutePositionDlg shows the values rounded
 * to two decimals and writes them back only on OK. The TEditorFigureDialogs members here mostly
 * forward to other dialogs. The exception is the rich text dialog, which first gets a start
 * document in the font set by SetNewTextFont when its text is empty.
 */
#include "editor/ui/DlgPosition.h"

#include "document/RTFText.h"
#include "editor/ui/DlgRTFRotText.h"
#include "editor/ui/DlgRTFText.h"
#include "platform/RichEdit.h"
#include "richtext/ui/CharSymbolDlg.h"
#include "richtext/ui/DlgWordart.h"
#include "specials/ui/BarcodeDlg.h"

#include "core/Numerics.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/ZRTValidateEdit.h"
#include "core/ui/kEnterAsTab.h"
#include "specials/ui/DlgDirTree.h"
#include "specials/ui/DlgTrackTabelle.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This ratio stands in when the height was 0 on show. A later width change then gives a height
// that rounds to 0, e.g. 50 / 99999999999 becomes 0.00.
constexpr double NoHeightRatio = 99999999999.0;

// Each number edit gets its limits, at most 10 characters and the form's checks, and a fixed width
// of 80 so the columns line up.
TZRTFloatEdit* FloatEdit(QWidget* Parent, const char* Name, double Lower, double Upper)
{
  auto* e = new TZRTFloatEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->LowerLimit = Lower;
  e->UpperLimit = Upper;
  e->setMaxLength(10);
  SetFormChecks(*e);
  e->setFixedWidth(80);
  return e;
}

// The buddy lets the label's mnemonic move the focus to its edit.
QLabel* Label(QWidget* Parent, const char* Name, const char* Caption, QWidget* Buddy)
{
  auto* l = new QLabel(QString::fromUtf8(Caption), Parent);
  l->setObjectName(QLatin1String(Name));
  l->setBuddy(Buddy);
  return l;
}

} // namespace

TDlgPosition::TDlgPosition(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgPosition"));
  setWindowTitle(QStringLiteral("Element Position"));
  auto* v = new QVBoxLayout(this);

  gbPosition = new QGroupBox(QStringLiteral("Mitte des Elements"), this);
  gbPosition->setObjectName(QStringLiteral("gbPosition"));
  auto* gp = new QGridLayout(gbPosition);
  edHori = FloatEdit(gbPosition, "edHori", -1000, 1000);
  edVert = FloatEdit(gbPosition, "edVert", -1000, 1000);
  lHori = Label(gbPosition, "lHori", "Horizontal:", edHori);
  lVert = Label(gbPosition, "lVert", "Vertikal:", edVert);
  gp->addWidget(lHori, 0, 0);
  gp->addWidget(edHori, 0, 1);
  gp->addWidget(lVert, 1, 0);
  gp->addWidget(edVert, 1, 1);

  gbSize = new QGroupBox(QStringLiteral("Breite und Höhe"), this);
  gbSize->setObjectName(QStringLiteral("gbSize"));
  auto* gs = new QGridLayout(gbSize);
  edWidth = FloatEdit(gbSize, "edWidth", 0, 1000);
  edHeight = FloatEdit(gbSize, "edHeight", 0, 1000);
  lWidth = Label(gbSize, "lWidth", "Breite:", edWidth);
  lHeight = Label(gbSize, "lHeight", "Höhe:", edHeight);
  gs->addWidget(lWidth, 0, 0);
  gs->addWidget(edWidth, 0, 1);
  gs->addWidget(lHeight, 1, 0);
  gs->addWidget(edHeight, 1, 1);

  gbWinkel = new QGroupBox(QStringLiteral("Winkel"), this);
  gbWinkel->setObjectName(QStringLiteral("gbWinkel"));
  auto* gw = new QGridLayout(gbWinkel);
  edWinkel = FloatEdit(gbWinkel, "edWinkel", -360, 360);
  lWinkel = Label(gbWinkel, "lWinkel", "Winkel:", edWinkel);
  gw->addWidget(lWinkel, 0, 0);
  gw->addWidget(edWinkel, 0, 1);

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdAbbrechen);
  v->addWidget(gbPosition);
  v->addWidget(gbSize);
  v->addWidget(gbWinkel);
  v->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  kEnterAsTab1 = new TkEnterAsTab(this);
  kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));
  // Only width and height are filtered, because only they take part in keeping the ratio.
  edWidth->installEventFilter(this);
  edHeight->installEventFilter(this);
  Loaded();
  // Until a caller sets other parts, only the centre is editable.
  SetEnabledParts(1);
}

void TDlgPosition::SetEnabledParts(uint8_t Flags)
{
  FFlags = Flags;
  // Bit 1 enables the centre. Bit 2 or bit 4 enables the size, and bit 4 also locks the ratio in
  // eventFilter. Bit 8 enables the angle. For example, 6 gives size with the lock, 2 gives size
  // without it, and 9 gives centre and angle.
  const bool centre = Flags & 1, size = Flags & 6, angle = Flags & 8;
  for (QWidget* w :
       {static_cast<QWidget*>(gbPosition), static_cast<QWidget*>(edHori), static_cast<QWidget*>(edVert),
        static_cast<QWidget*>(lHori), static_cast<QWidget*>(lVert)})
    w->setEnabled(centre);
  for (QWidget* w :
       {static_cast<QWidget*>(gbSize), static_cast<QWidget*>(edWidth), static_cast<QWidget*>(edHeight),
        static_cast<QWidget*>(lWidth), static_cast<QWidget*>(lHeight)})
    w->setEnabled(size);
  for (QWidget* w :
       {static_cast<QWidget*>(gbWinkel), static_cast<QWidget*>(edWinkel), static_cast<QWidget*>(lWinkel)})
    w->setEnabled(angle);
}

void TDlgPosition::TakeRatio()
{
  const double h = edHeight->GetValue();
  FRatio = h == 0 ? NoHeightRatio : edWidth->GetValue() / h;
}

// The ratio is taken on show, after ExecutePositionDlg has filled the edits and before the user
// changes anything, so it is the incoming figure's ratio.
void TDlgPosition::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  TakeRatio();
}

bool TDlgPosition::eventFilter(QObject* Watched, QEvent* Event)
{
  // For example, width 40 and height 20 give a ratio of 2. Typing 30 into the width and leaving
  // the edit sets the height to 15.00. FRatio is never recomputed, so later edits keep that first
  // shape.
  if (Event->type() == QEvent::FocusOut && (FFlags & 4)) {
    RunCommand([&] {
      // Leaving one side sets the other by the ratio the figure had.
      if (Watched == edWidth)
        edHeight->SetValue(RoundDecimals(edWidth->GetValue() / FRatio, 2));
      else if (Watched == edHeight)
        edWidth->SetValue(RoundDecimals(edHeight->GetValue() * FRatio, 2));
    });
  }
  // The event still goes on to the base filter, so the edit loses focus as usual.
  return TLocalizerForm::eventFilter(Watched, Event);
}

bool TEditorFigureDialogs::ExecutePositionDlg(TPositionDlgValues& V)
{
  TDlgPosition d;
  // The parts are set before the values, so the enabled groups are already right before the dialog
  // is shown.
  d.SetEnabledParts(V.EnabledParts);
  d.edHori->SetValue(RoundDecimals(V.CenterX, 2));
  d.edVert->SetValue(RoundDecimals(V.CenterY, 2));
  d.edWidth->SetValue(RoundDecimals(V.Width, 2));
  d.edHeight->SetValue(RoundDecimals(V.Height, 2));
  d.edWinkel->SetValue(RoundDecimals(V.Angle, 2));
  // On Cancel, V is left as it came in. On OK, every field is written back, including those in
  // disabled groups, which keep their shown, rounded values.
  if (d.exec() != QDialog::Accepted)
    return false;
  V.CenterX = d.edHori->GetValue();
  V.CenterY = d.edVert->GetValue();
  V.Width = d.edWidth->GetValue();
  V.Height = d.edHeight->GetValue();
  V.Angle = d.edWinkel->GetValue();
  return true;
}

bool TEditorFigureDialogs::ExecuteTrackTabelleDlg(TVXTrackTabelleData& Tracks)
{
  // These editors get the active window as their parent, because this member takes no owner.
  return EditTrackTabelle(Tracks, QApplication::activeWindow());
}

bool TEditorFigureDialogs::ExecuteDirTreeDlg(TVXTreeData& Tree)
{
  return EditDirTree(Tree, QApplication::activeWindow());
}

namespace {

// These are the defaults for new text until SetNewTextFont replaces them.
QString NewTextFontName = QStringLiteral("Arial");
int NewTextFontSize = 12;

} // namespace

void SetNewTextFont(const QString& Name, int Size)
{
  // An empty name falls back to Arial, and a size of 0 or less falls back to 12.
  NewTextFontName = Name.isEmpty() ? QStringLiteral("Arial") : Name;
  NewTextFontSize = Size > 0 ? Size : 12;
}

bool TEditorFigureDialogs::ExecuteRTFTextDlg(TRTFTextDlgProperties& P, TRecordSource* DataSet)
{
  // Only a text without content gets a start document carrying the chosen font. Existing text is
  // passed through unchanged.
  if (P.Text.isEmpty()) {
    platform::RichEdit start;
    start.SetFontName(NewTextFontName);
    start.SetFontSize(NewTextFontSize);
    P.Text = start.SaveRTF();
  }
  return ::ExecuteRTFTextDlg(P, DataSet);
}

bool TEditorFigureDialogs::ExecuteBarcodeDlg(TVXBarcode& Barcode, TRecordSource* DataSet)
{
  return EditBarcode(Barcode, DataSet);
}

// Wordart, rotated text and character symbols go straight to their own dialogs.
bool TEditorFigureDialogs::ExecuteWordartDlg(TPixelWordart& Wordart) { return EditWordart(Wordart); }

bool TEditorFigureDialogs::ExecuteRTFRotTextDlg(TRTFRotTextDlgValues& V) { return ::ExecuteRTFRotTextDlg(V); }

bool TEditorFigureDialogs::ExecuteCharSymbolDlg(TKonturList& Contours, float& Aspect)
{
  return SelectCharSymbol(Contours, Aspect);
}
