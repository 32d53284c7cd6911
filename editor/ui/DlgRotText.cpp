/*
 * Builds the circular-text dialog and moves its three values between the caller and the widgets.
 * The line edit holds the text, FKerning holds the letter spacing, and FTextStyle holds the side
 * chosen in a radio group. The spacing is shown in a sunken panel and stepped by two arrow
 * buttons. ExecuteRotTextDlg fills a dialog from the caller's values, runs it modal and writes
 * them back only on OK. The editor's figure-dialog entry forwards to it with no owner, so the
 * active window becomes the parent.
 */
#include "editor/ui/DlgRotText.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "editor/ui/DlgPosition.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TDlgRotText::TDlgRotText(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgRotText"));
  setWindowTitle(QStringLiteral("kreisförmigerText"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  auto* v = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Text:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  edText = new QLineEdit(this);
  edText->setObjectName(QStringLiteral("edText"));
  edText->setMaxLength(255);
  edText->setMinimumWidth(260);
  v->addWidget(Label1);
  v->addWidget(edText);

  Label2 = new QLabel(QStringLiteral("Buchstabenabstand:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  v->addWidget(Label2);
  auto* row = new QHBoxLayout;
  panKerning = new QLabel(this);
  panKerning->setObjectName(QStringLiteral("panKerning"));
  panKerning->setFrameShape(QFrame::Panel);
  panKerning->setFrameShadow(QFrame::Sunken);
  panKerning->setAlignment(Qt::AlignCenter);
  // A fixed size keeps the panel from resizing as the shown number grows from one digit to
  // several.
  panKerning->setFixedSize(60, 24);
  FlattenPanelWhenThemed(panKerning);
  Spin1 = new QWidget(this);
  Spin1->setObjectName(QStringLiteral("Spin1"));
  auto* sv = new QVBoxLayout(Spin1);
  sv->setContentsMargins(0, 0, 0, 0);
  sv->setSpacing(0);
  Spin1Up = new QToolButton(Spin1);
  Spin1Up->setObjectName(QStringLiteral("Spin1Up"));
  Spin1Up->setArrowType(Qt::UpArrow);
  Spin1Up->setFixedSize(18, 12);
  // Auto repeat lets a held arrow keep stepping, 0.1 per repeat, until the clamp in SetKerning
  // stops it at 0.1 or 5.
  Spin1Up->setAutoRepeat(true);
  Spin1Down = new QToolButton(Spin1);
  Spin1Down->setObjectName(QStringLiteral("Spin1Down"));
  Spin1Down->setArrowType(Qt::DownArrow);
  Spin1Down->setFixedSize(18, 12);
  Spin1Down->setAutoRepeat(true);
  sv->addWidget(Spin1Up);
  sv->addWidget(Spin1Down);
  row->addWidget(panKerning);
  row->addWidget(Spin1);
  row->addStretch(1);
  v->addLayout(row);

  rgStyle = new QGroupBox(this);
  rgStyle->setObjectName(QStringLiteral("rgStyle"));
  rgStyleButtons = new QButtonGroup(rgStyle);
  auto* rv = new QVBoxLayout(rgStyle);
  // Each item's index becomes its button id, so id 0 is text above and 1 is text below, the same
  // values FTextStyle and SetTextStyle use.
  const QString items[2] = {QStringLiteral("Text oben im Kreis"), QStringLiteral("Text unten im Kreis")};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(items[i], rgStyle);
    b->setObjectName(QStringLiteral("rgStyle_%1").arg(i));
    rgStyleButtons->addButton(b, i);
    rv->addWidget(b);
  }
  v->addWidget(rgStyle);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnAbbrechen);
  v->addLayout(buttons);

  // Steps go through SetKerning so the value stays clamped and the panel text follows. Starting
  // from 1, three clicks up give 1.3 up to binary rounding, shown as 1,3 or 1.3 depending on the
  // locale.
  connect(Spin1Up, &QToolButton::clicked, this, [this] { RunCommand([&] { SetKerning(FKerning + 0.1); }); });
  connect(Spin1Down, &QToolButton::clicked, this,
          [this] { RunCommand([&] { SetKerning(FKerning - 0.1); }); });
  connect(rgStyleButtons, &QButtonGroup::idClicked, this,
          [this](int Id) { RunCommand([&] { FTextStyle = uint8_t(Id); }); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { accept(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { RunCommand([&] { reject(); }); });

  Loaded();
  // The panel stays empty until this first call; ExecuteRotTextDlg then replaces the 1 with the
  // caller's value.
  SetKerning(1);
  edText->setFocus();
  adjustSize();
  // The dialog is centred on the primary screen, not on its owner.
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
}

void TDlgRotText::SetKerning(double Value)
{
  // Steps of 0.1 add up binary rounding: 15 significant digits show it away.
  FKerning = std::clamp(Value, 0.1, 5.0);
  panKerning->setText(QLocale().toString(FKerning, 'g', 15));
}

void TDlgRotText::SetTextStyle(uint8_t Value)
{
  // No button has an id above 1, so accepting a larger value would leave the radio group and
  // FTextStyle disagreeing.
  if (Value > 1)
    return;
  FTextStyle = Value;
  if (QAbstractButton* b = rgStyleButtons->button(Value))
    b->setChecked(true);
}

bool ExecuteRotTextDlg(QString& Text, double& Kerning, uint8_t& Style, QWidget* Owner)
{
  if (!Owner)
    Owner = QApplication::activeWindow();
  TDlgRotText d(Owner);
  d.SetKerning(Kerning);
  d.edText->setText(Text);
  // A Style above 1 is ignored: FTextStyle keeps its default 0, no radio button is checked, and OK
  // returns 0.
  d.SetTextStyle(Style);
  if (d.exec() != QDialog::Accepted)
    return false;
  Kerning = d.Kerning();
  Text = d.edText->text();
  Style = d.TextStyle();
  return true;
}

bool TEditorFigureDialogs::ExecuteRotTextDlg(QString& Text, double& Kerning, uint8_t& Style)
{
  return ::ExecuteRotTextDlg(Text, Kerning, Style);
}
