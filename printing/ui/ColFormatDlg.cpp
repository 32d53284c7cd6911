#include "printing/ui/ColFormatDlg.h"

#include "core/ui/FormUtils.h"
#include "printing/DBValueFormatter.h"
#include "printing/ui/FormBuild.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

TColFormatDlg::TColFormatDlg(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("ColFormatDlg"));
  setWindowTitle(QStringLiteral("Spalte formatieren"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  QFont F = font();
  AssignStatusFont(F);
  setFont(F);
  setFixedSize(300, 236);
  lb = Place(new QListWidget(this), "lb", 8, 8, 284, 180);
  BtnOK = PlaceText<QPushButton>(this, "BtnOK", "OK", 114, 200, 86, 26);
  BtnAbbrechen = PlaceText<QPushButton>(this, "BtnAbbrechen", "Abbrechen", 206, 200, 86, 26);
  BtnOK->setDefault(true);
  BtnAbbrechen->setAutoDefault(false);
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(lb, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  Loaded();
  if (const QScreen* S = QGuiApplication::primaryScreen())
    move(S->availableGeometry().center() - rect().center());
}

bool ExecuteColFormatDlg(int Kind, int& FormatId, QWidget* Owner)
{
  TColFormatDlg D(Owner ? Owner : QApplication::activeWindow());
  QList<QPair<QString, int>> Formats;
  GetDBValueFormatter().FillList(Formats, Kind);
  for (const auto& [Name, Id] : Formats) {
    auto* I = new QListWidgetItem(Name, D.lb);
    I->setData(Qt::UserRole, Id);
    if (Id == FormatId)
      D.lb->setCurrentItem(I);
  }
  if (D.exec() != QDialog::Accepted)
    return false;
  const QListWidgetItem* I = D.lb->currentItem();
  FormatId = I && I->isSelected() ? I->data(Qt::UserRole).toInt() : 0;
  return true;
}
