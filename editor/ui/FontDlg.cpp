#include "editor/ui/FontDlg.h"

#include "core/ui/VXColorPopupButton.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFontDlg::TFontDlg(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("FontDlg"));
  setWindowTitle(QStringLiteral("Schriftart"));
  auto* v = new QVBoxLayout(this);
  fdSchrift = new QFontDialog(this);
  fdSchrift->setObjectName(QStringLiteral("fdSchrift"));
  fdSchrift->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog |
                        QFontDialog::ScalableFonts);
  // Shown inside this window, not as a window of its own.
  fdSchrift->setWindowFlags(Qt::Widget);
  fdSchrift->setSizeGripEnabled(false);
  laFarbe = new QLabel(QStringLiteral("Farbe"), this);
  laFarbe->setObjectName(QStringLiteral("laFarbe"));
  cpFarbe = new TVXColorPopupButton(this);
  cpFarbe->setObjectName(QStringLiteral("cpFarbe"));
  cpFarbe->SetColorButtonStyle(cbsColor);
  laFarbe->setBuddy(cpFarbe);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  auto* row = new QHBoxLayout;
  row->addWidget(laFarbe);
  row->addWidget(cpFarbe);
  row->addStretch(1);
  row->addWidget(cmdOK);
  row->addWidget(cmdAbbrechen);
  v->addWidget(fdSchrift, 1);
  v->addLayout(row);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  Loaded();
}

void TFontDlg::SetValues(const TFontDlgValues& V)
{
  // A name the desktop has no font of ("Arial") is shown as the font that
  // stands in for it; unless another font is chosen, the name stays.
  FStartName = V.Name;
  FStartFamily = QFontInfo(QFont(V.Name)).family();
  QFont f(FStartFamily);
  f.setPointSize(qMax(1, V.Size));
  f.setBold((V.Style & 1) != 0);
  f.setItalic((V.Style & 2) != 0);
  f.setUnderline((V.Style & 4) != 0);
  fdSchrift->setCurrentFont(f);
  cpFarbe->SetColor(V.Color);
}

TFontDlgValues TFontDlg::Values() const
{
  const QFont f = fdSchrift->currentFont();
  TFontDlgValues V;
  V.Name = f.family() == FStartFamily ? FStartName : f.family();
  V.Size = f.pointSize() > 0 ? f.pointSize() : 10;
  V.Style = (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0);
  V.Color = cpFarbe->Color();
  return V;
}

bool ExecuteFontDlg(TFontDlgValues& Font, QWidget* Parent)
{
  TFontDlg D(Parent);
  D.SetValues(Font);
  if (D.exec() != QDialog::Accepted)
    return false;
  Font = D.Values();
  return true;
}
