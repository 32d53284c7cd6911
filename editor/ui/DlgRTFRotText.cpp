/*
 * Builds and runs the arc-text dialog: a rich-text view over the private RichEdit FEdit, a kerning
 * up-down whose value appears in a label with two decimals, and six placement buttons whose
 * pictures are painted here. ExecuteRTFRotTextDlg fills the dialog from the values, setting the
 * inversion before the alignment, then runs it modally. Only on OK does it copy text, character
 * format, kerning and placement back. OK first checks the text against the figure limits and keeps
 * the dialog open with a warning when the text is refused.
 */
#include "editor/ui/DlgRTFRotText.h"

#include "core/CodePage.h"
#include "core/NumberEntry.h"
#include "core/ui/CharMapDlg.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/PropertyPageContainer.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "core/ui/kEnterAsTab.h"
#include "document/RTFTextCodePages.h"
#include "document/RotateRTFText.h"
#include "editor/ui/DlgRTFText.h"
#include "platform/Services.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>

using platform::RichEdit;

namespace {

// A placement button's picture: the circle's upper (or lower) half in grey
// and the text as a thick piece of it at the left, middle or right.
QImage RotTextPlacementGlyph(bool Lower, int Align)
{
  QImage img(28, 22, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The 22-pixel circle is shifted so that only the half being drawn lies inside the 22-pixel-high
  // image: the upper half spans y 9 to 20, the lower half y 2 to 13.
  const QRectF circle = Lower ? QRectF(3, -9, 22, 22) : QRectF(3, 9, 22, 22);
  p.setPen(QPen(QColor(128, 128, 128), 1));
  // QPainter takes angles in sixteenths of a degree.
  p.drawArc(circle, (Lower ? 180 : 0) * 16, 180 * 16);
  // A flat cap makes the thick piece end exactly at its start and end angles.
  p.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::FlatCap));
  // Qt counts angles counter-clockwise from three o'clock; the upper text
  // reads from the left (160 degrees) to the right (20), the lower one
  // from the left (200) to the right (340).
  const int upperStart[3] = {165, 115, 65};
  // Each piece spans 50 degrees. The upper pieces run clockwise with a negative span, so Align 0
  // covers 165 down to 115 and Align 2 covers 65 down to 15. The lower pieces run
  // counter-clockwise, so Align 2 covers 295 to 345.
  const int lowerStart[3] = {195, 245, 295};
  // Align indexes both arrays without a check; the constructor passes only i % 3.
  if (Lower)
    p.drawArc(circle, lowerStart[Align] * 16, 50 * 16);
  else
    p.drawArc(circle, upperStart[Align] * 16, -50 * 16);
  return img;
}

} // namespace

TRotTextUpDown::TRotTextUpDown(QWidget* Parent) : QSpinBox(Parent)
{
  // Without a visible text field and without focus, only the arrows remain, and keyboard input
  // stays in the text.
  lineEdit()->hide();
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setFocusPolicy(Qt::NoFocus);
}

TDlgRTFRotText::TDlgRTFRotText(QWidget* Parent) : TLocalizerForm(Parent), FEdit(&DocumentRichTextCodePages())
{
  setObjectName(QStringLiteral("DlgRTFRotText"));
  setWindowTitle(QStringLiteral("Rundtext bearbeiten"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  // The formatting bar.
  CreateFormatBar(this);
  cbSize->setCurrentIndex(-1);

  rtf = new TRTFEditView(FEdit, this);
  rtf->setObjectName(QStringLiteral("rtf"));
  rtf->setGeometry(8, 38, 354, 158);
  FEdit.SetUndoEnabled(true);
  pmRTFFeld = CreateEditMenu(this, rtf);

  // Kerning: the up-down counts tenths.
  gbKerning = new QGroupBox(QStringLiteral("Kerningfaktor"), this);
  gbKerning->setObjectName(QStringLiteral("gbKerning"));
  gbKerning->setGeometry(370, 32, 126, 54);
  panKerning = new QLabel(QStringLiteral("1,0"), gbKerning);
  panKerning->setObjectName(QStringLiteral("panKerning"));
  panKerning->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panKerning->setAlignment(Qt::AlignCenter);
  panKerning->setGeometry(12, 22, 64, 22);
  udKerning = new TRotTextUpDown(gbKerning);
  udKerning->setObjectName(QStringLiteral("udKerning"));
  // Tenths: 1 to 100 is a kerning of 0.1 to 10.0, and the start value 10 matches Kerning's 1.0.
  udKerning->setRange(1, 100);
  udKerning->setValue(10);
  udKerning->setGeometry(77, 22, 18, 22);

  // Placement: one group, none down at first.
  gbAusrichtung = new QGroupBox(QStringLiteral("Ausrichtung"), this);
  gbAusrichtung->setObjectName(QStringLiteral("gbAusrichtung"));
  gbAusrichtung->setGeometry(370, 92, 126, 104);
  // Buttons 0 to 2 form the upper row (left, centre, right) and 3 to 5 the lower row. The tag is
  // the index, and the position follows it: i = 4 gives x 46, y 60.
  for (int i = 0; i < 6; ++i) {
    auto* b = new TSpeedButton(gbAusrichtung);
    b->setObjectName(QStringLiteral("aus%1").arg(i));
    b->SetFlat(true);
    b->SetGroupIndex(1);
    b->SetTag(i);
    b->SetGlyph(RotTextPlacementGlyph(i > 2, i % 3));
    b->setGeometry(10 + (i % 3) * 36, 22 + (i / 3) * 38, 34, 34);
    aus[i] = b;
  }

  BtnSonderzeichen = new QPushButton(QStringLiteral("Sonderzeichen einfügen..."), this);
  BtnSonderzeichen->setObjectName(QStringLiteral("BtnSonderzeichen"));
  BtnSonderzeichen->setGeometry(8, 206, 170, 25);
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnOK->setGeometry(330, 206, 80, 25);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setGeometry(416, 206, 80, 25);
  kEnterAsTab1 = new TkEnterAsTab(this);
  kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));
  setFixedSize(504, 239);

  ConnectFormatBar(this, rtf, FEdit);
  // valueChanged also fires when SetKerning moves the up-down; FUpdating makes udKerningClick
  // ignore that case.
  connect(udKerning, &QSpinBox::valueChanged, this, [this] { RunCommand([this] { udKerningClick(); }); });
  connect(BtnSonderzeichen, &QPushButton::clicked, this,
          [this] { RunCommand([this] { BtnSonderzeichenClick(); }); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  Loaded();
  if (QWidget* main = QApplication::activeWindow())
    CenterFormOnMain(this, main);
  else if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
}

TDlgRTFRotText::~TDlgRTFRotText()
{
  // The view shows the editor's document; it must not outlive it.
  rtf->setDocument(new QTextDocument(rtf));
  // The character map is owned here and may still be null if it was never opened.
  delete FCharMap;
}

void TDlgRTFRotText::AfterLocalize() { LocalizeFormatBar(); }

QByteArray TDlgRTFRotText::GetRTFText() { return FEdit.SaveRTF(); }

void TDlgRTFRotText::SetRTFText(const QByteArray& Rtf)
{
  // The controls follow the text when the dialog shows, not while it loads.
  const QSignalBlocker hold(rtf);
  FEdit.Clear();
  FEdit.LoadRTF(Rtf);
  // The caret is placed at the start with FEdit.InsertFormat(), so typing there uses that format.
  QTextCursor c(&FEdit.Document());
  c.setCharFormat(FEdit.InsertFormat());
  rtf->setTextCursor(c);
  // Undo goes back to the text as loaded, no further.
  FEdit.SetUndoEnabled(true);
}

void TDlgRTFRotText::ShowKerning()
{
  // For example, a kerning of 1.5 becomes "1.50" and then "1,50" where the locale uses a comma.
  QString t = QString::number(double(Kerning), 'f', 2);
  t.replace(QLatin1Char('.'), LocaleDecimalSeparator());
  panKerning->setText(t);
}

void TDlgRTFRotText::SetKerning(float Value)
{
  Kerning = Value;
  // The guard keeps the rounded up-down value from overwriting Kerning. For 1.23 the up-down shows
  // 12 (lround of 12.3), but Kerning stays 1.23.
  FUpdating = true;
  udKerning->setValue(int(std::lround(double(Value) * 10)));
  FUpdating = false;
  ShowKerning();
}

void TDlgRTFRotText::udKerningClick()
{
  if (FUpdating)
    return;
  // For example, 15 tenths gives 1.5.
  Kerning = float(udKerning->value()) / 10.0f;
  ShowKerning();
}

int TDlgRTFRotText::GetSelectedButton() const
{
  // The highest index that is down wins. Button 1 is never tested on its own; it is also the
  // answer when nothing is down.
  for (int i = 5; i >= 2; --i)
    if (aus[i]->Down())
      return i;
  // No button down counts as the centred upper one.
  return aus[0]->Down() ? 0 : 1;
}

void TDlgRTFRotText::SelectButton(int Index)
{
  // Indexes outside 0 to 5 are ignored.
  if (Index < 0 || Index > 5)
    return;
  aus[Index]->SetDown(true);
}

bool TDlgRTFRotText::GetInverted() const { return GetSelectedButton() > 2; }

void TDlgRTFRotText::SetInverted(uint8_t Value)
{
  const int b = GetSelectedButton();
  // The selection moves to the same column in the other row, so 2 with Value 1 becomes 5. Values
  // other than 0 and 1 change nothing.
  if (Value == 1 && b < 3)
    SelectButton(b + 3);
  else if (Value == 0 && b > 2)
    SelectButton(b - 3);
}

void TDlgRTFRotText::SetAlignment(uint8_t Value)
{
  if (Value > 2)
    return;
  // The current row is kept: with 4 selected, Value 0 selects 3. With nothing down,
  // GetSelectedButton gives 1, so the upper row is used.
  SelectButton((GetSelectedButton() < 3 ? 0 : 3) + Value);
}

uint8_t TDlgRTFRotText::GetAlignment() const
{
  // The column of whichever button is down: 1 for the middle buttons, 2 for the right ones,
  // otherwise 0.
  if (aus[1]->Down() || aus[4]->Down())
    return 1;
  if (aus[2]->Down() || aus[5]->Down())
    return 2;
  return 0;
}

void TDlgRTFRotText::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  // The format bar's controls are synced to the caret and the view gets focus only once the dialog
  // is visible.
  RunCommand([this] {
    rtfCharacterAttrChange();
    FocusFormatView();
  });
}

void TDlgRTFRotText::BtnSonderzeichenClick()
{
  // FCharMap is handed over so that the map can persist between clicks; the destructor deletes
  // whatever it holds.
  ShowCharMap(this, FCharMap, [this](const QString& Font, int Code) { CharMapInsert(Font, Code); });
}

void TDlgRTFRotText::CharMapInsert(const QString& FontName, int CharCode)
{
  InsertCharMapChar(FontName, CharCode);
}

void TDlgRTFRotText::BtnOKClick()
{
  // A text the file could not hold is not taken: the dialog stays for the
  // user to shorten it.
  const QByteArray Text = GetRTFText();
  // An empty string means the text is accepted.
  QString Why = ArcTextFigureRefusal(Text);
  // Nor one of more letters than the document has room for.
  if (Why.isEmpty() && FigureRoom >= 0)
    Why = ArcTextLettersRefusal(ArcTextLetters(Text), FigureRoom);
  if (!Why.isEmpty()) {
    platform::Messages().MessageBox(Why, QString(), platform::MsgType::Warning, platform::mbOK);
    // Back in the text, which is what is to be shortened.
    rtf->setFocus();
    return;
  }
  // The format at the caret becomes the figure's stored character format.
  const QTextCharFormat f = rtf->currentCharFormat();
  CharFormat.FontName = RichEdit::FormatFontName(f);
  CharFormat.FontSize = RichEdit::FormatSize(f);
  CharFormat.FontColor = RichEdit::FormatColor(f);
  CharFormat.FontStyle = RichEdit::FormatStyle(f);
  accept();
}

bool ExecuteRTFRotTextDlg(TRTFRotTextDlgValues& V)
{
  // The dialog is modal, with the active window as parent; without one, the constructor centres it
  // on the primary screen.
  TDlgRTFRotText d(QApplication::activeWindow());
  d.CharFormat = V.TextProperties;
  d.FigureRoom = V.FigureRoom;
  d.SetKerning(V.Kerning);
  d.SetRTFText(V.Text);
  d.SetInverted(V.Inverted ? 1 : 0);
  d.SetAlignment(V.Alignment);
  if (d.exec() != QDialog::Accepted)
    return false;
  V.Text = d.GetRTFText();
  V.TextProperties = d.CharFormat;
  V.Kerning = d.Kerning;
  V.Inverted = d.GetInverted();
  V.Alignment = d.GetAlignment();
  return true;
}
