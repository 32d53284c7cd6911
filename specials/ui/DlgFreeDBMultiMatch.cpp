#include "specials/ui/DlgFreeDBMultiMatch.h"

#include "specials/ui/FreeDBEmblem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDlgFreeDBMultiMatch::TDlgFreeDBMultiMatch(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgFreeDBMultiMatch"));
  setWindowTitle(QStringLiteral("Treffer auswählen"));
  Label1 =
    new QLabel(QStringLiteral("Es wurden mehrere Treffer für die eingelegte Audio-CD gefunden. Bitte wählen "
                              "Sie den gewünschten Treffer aus."),
               this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  lbTreffer = new QListWidget(this);
  lbTreffer->setObjectName(QStringLiteral("lbTreffer"));
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setAutoDefault(false);
  Image1 = CreateFreeDBEmblem(this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Image1);
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnAbbrechen);
  auto* main = new QVBoxLayout(this);
  main->addWidget(Label1);
  main->addWidget(lbTreffer, 1);
  main->addLayout(buttons);
  resize(340, 193);

  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(lbTreffer, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  Loaded();
}

int TDlgFreeDBMultiMatch::Choose(const QStringList& Matches, QWidget* Parent)
{
  TDlgFreeDBMultiMatch dlg(Parent);
  dlg.lbTreffer->addItems(Matches);
  if (!Matches.isEmpty())
    dlg.lbTreffer->setCurrentRow(0);
  if (dlg.exec() != QDialog::Accepted)
    return -1;
  return dlg.lbTreffer->currentRow();
}
