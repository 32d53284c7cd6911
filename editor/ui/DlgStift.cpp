/*
 * Offers the pen width as nine preset buttons plus a float edit limited to 0.001 to 10 mm. Each
 * button only writes its value into the edit, which alone holds the result. ExecutePenWidthDlg
 * loads the caller's width into the edit, runs the dialog and reads the edit back on OK. It rounds
 * to two decimals both on the way in and on the way out.
 */
#include "editor/ui/DlgStift.h"

#include "core/Numerics.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/ZRTValidateEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

struct TWidth
{
  const char* Caption;
  double Value;
};
// The captions use a decimal comma and must be kept matching the Value beside them by hand.
constexpr TWidth Widths[9] = {{"0,1 mm", 0.1},   {"0,18 mm", 0.18}, {"0,25 mm", 0.25},
                              {"0,35 mm", 0.35}, {"0,5 mm", 0.5},   {"0,7 mm", 0.7},
                              {"1,0 mm", 1.0},   {"2,0 mm", 2.0},   {"5,0 mm", 5.0}};

} // namespace

TDlgStift::TDlgStift(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgStift"));
  setWindowTitle(QStringLiteral("Stiftdicke"));
  auto* v = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(QStringLiteral("Strichstärke"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* g = new QGridLayout(GroupBox1);
  for (int i = 0; i < 9; ++i) {
    auto* b = new TSpeedButton(GroupBox1);
    b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
    b->SetFlat(true);
    b->setText(QString::fromUtf8(Widths[i].Caption));
    b->setMinimumSize(64, 24);
    const double value = Widths[i].Value;
    connect(b, &QAbstractButton::clicked, this, [this, value] { feDicke->SetValue(value); });
    // Buttons sit three to a row: button i goes to row i / 3 and column i % 3, so the fifth entry,
    // 0,5 mm, lands in the middle cell.
    g->addWidget(b, i / 3, i % 3);
    Buttons[i] = b;
  }
  auto* row = new QHBoxLayout;
  feDicke = new TZRTFloatEdit(this);
  feDicke->setObjectName(QStringLiteral("feDicke"));
  feDicke->LowerLimit = 0.001;
  feDicke->UpperLimit = 10;
  SetFormChecks(*feDicke);
  // This is the starting value when no caller sets one; ExecutePenWidthDlg overwrites it.
  feDicke->SetValue(0.25);
  lMM = new QLabel(QStringLiteral("mm"), this);
  lMM->setObjectName(QStringLiteral("lMM"));
  row->addWidget(feDicke);
  row->addWidget(lMM);
  row->addStretch(1);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  row->addWidget(cmdOK);
  row->addWidget(cmdAbbrechen);
  v->addWidget(GroupBox1);
  v->addLayout(row);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  Loaded();
  adjustSize();
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
}

bool ExecutePenWidthDlg(float& Width)
{
  TDlgStift d;
  // Rounding first makes a float such as 0.35f, stored as 0.3499999940, show as 0.35.
  d.feDicke->SetValue(Round2(Width));
  if (d.exec() != QDialog::Accepted)
    return false;
  Width = float(Round2(d.feDicke->GetValue()));
  return true;
}
