/*
 * A dialog, built in code, for editing a field list: the list on the left, the edit buttons on the
 * right, a defaults check box below. Each button changes the working copy FeldListe first. The
 * list widget is then brought in step, either refilled by FillList or changed item by item, with
 * rows and FeldListe indices staying equal. ExecuteFeldListeDialog copies the caller's list in and
 * copies it back after the dialog closes. When the check box is ticked, the destructor writes the
 * working copy to the registry.
 */
#include "document/ui/DlgVideoFelder.h"

#include "core/ui/DlgInputQuery.h"
#include "core/ui/FormUtils.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TDlgVideoFelder::TDlgVideoFelder(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgVideoFelder"));
  setWindowTitle(QStringLiteral("Felder bearbeiten"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  Label1 = new QLabel(QStringLiteral("verfügbare Felder"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  lbFelder = new QListWidget(this);
  lbFelder->setObjectName(QStringLiteral("lbFelder"));
  // Room for the twelve names a store starts with.
  lbFelder->setMinimumHeight(12 * (lbFelder->fontMetrics().height() + 2) + 2 * lbFelder->frameWidth());
  Label1->setBuddy(lbFelder);

  auto button = [this](QPushButton*& B, const char* Name, const char* Text) {
    B = new QPushButton(QString::fromUtf8(Text), this);
    B->setObjectName(QString::fromLatin1(Name));
    // No button becomes default when it has focus, so Enter always goes to BtnSchliessen, which is
    // set default below.
    B->setAutoDefault(false);
  };
  button(BtnNeu, "BtnNeu", "&Neu");
  button(BtnUmbenennen, "BtnUmbenennen", "&Umbenennen");
  button(BtnLoeschen, "BtnLoeschen", "&Löschen");
  button(BtnSchliessen, "BtnSchliessen", "&Schließen");
  BtnSchliessen->setDefault(true);

  BtnUp = new QToolButton(this);
  BtnUp->setObjectName(QStringLiteral("BtnUp"));
  BtnUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  BtnDown = new QToolButton(this);
  BtnDown->setObjectName(QStringLiteral("BtnDown"));
  BtnDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

  cbStandard = new QCheckBox(QStringLiteral("diese Felder"), this);
  cbStandard->setObjectName(QStringLiteral("cbStandard"));
  Label2 = new QLabel(QStringLiteral("als Standard für neue Etiketten verwenden"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  // Continues the check box's text, so it starts where that text starts.
  Label2->setIndent(style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                    style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));

  auto* arrows = new QHBoxLayout;
  arrows->addWidget(BtnUp);
  arrows->addWidget(BtnDown);
  arrows->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(Label1);
  left->addWidget(lbFelder, 1);
  left->addLayout(arrows);
  auto* right = new QVBoxLayout;
  // A gap as tall as Label1, so the first button lines up with the top of the list.
  right->addSpacing(Label1->sizeHint().height());
  right->addWidget(BtnNeu);
  right->addWidget(BtnUmbenennen);
  right->addWidget(BtnLoeschen);
  right->addStretch();
  right->addWidget(BtnSchliessen);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addLayout(right);
  auto* standard = new QVBoxLayout;
  // No spacing, so Label2 reads as a second line of the check box's text.
  standard->setSpacing(0);
  standard->addWidget(cbStandard);
  standard->addWidget(Label2);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top, 1);
  main->addLayout(standard);

  connect(BtnNeu, &QPushButton::clicked, this, &TDlgVideoFelder::BtnNeuClick);
  connect(BtnUmbenennen, &QPushButton::clicked, this, &TDlgVideoFelder::BtnUmbenennenClick);
  // A double-click renames, as BtnUmbenennen does.
  connect(lbFelder, &QListWidget::itemDoubleClicked, this, &TDlgVideoFelder::BtnUmbenennenClick);
  connect(BtnLoeschen, &QPushButton::clicked, this, &TDlgVideoFelder::BtnLoeschenClick);
  connect(BtnUp, &QToolButton::clicked, this, &TDlgVideoFelder::BtnUpClick);
  connect(BtnDown, &QToolButton::clicked, this, &TDlgVideoFelder::BtnDownClick);
  connect(BtnSchliessen, &QPushButton::clicked, this, &TDlgVideoFelder::BtnSchliessenClick);

  Loaded();
}

TDlgVideoFelder::~TDlgVideoFelder()
{
  // This runs when the dialog is destroyed, however it was closed, and saves the working copy as
  // it is then.
  if (cbStandard->isChecked())
    FeldListe.SaveToRegistry();
}

void TDlgVideoFelder::SetFeldListe(const TFeldListe& Liste)
{
  FeldListe.Assign(Liste);
  // The first row is selected when the list has names; an empty list gets no current row.
  FillList(FeldListe.Count() > 0 ? 0 : -1);
}

void TDlgVideoFelder::FillList(int Selected)
{
  // The whole widget is rebuilt from Names. A Selected out of range leaves no row current.
  lbFelder->clear();
  lbFelder->addItems(FeldListe.Names);
  if (Selected >= 0 && Selected < lbFelder->count())
    lbFelder->setCurrentRow(Selected);
}

bool TDlgVideoFelder::InputQuery(const QString& Caption, const QString& Prompt, QString& Value)
{
  // Virtual so that a subclass can answer without showing a dialog.
  return ExecuteInputQueryDlg(Caption, Prompt, Value);
}

void TDlgVideoFelder::BtnSchliessenClick() { accept(); }

void TDlgVideoFelder::BtnNeuClick()
{
  QString name;
  // A cancelled query or an empty name adds nothing.
  if (!InputQuery(QStringLiteral("Neues Feld"),
                  QStringLiteral("Bitte geben Sie den Namen des neuen Feldes ein."), name) ||
      name.isEmpty())
    return;
  QString id;
  FeldListe.Add(name, QString(), id);
  // The new name is the last one, so that row is selected.
  FillList(FeldListe.Count() - 1);
}

void TDlgVideoFelder::BtnUmbenennenClick()
{
  const int i = lbFelder->currentRow();
  if (i < 0)
    return;
  // The query starts with the current name filled in.
  QString name = FeldListe.Names[i];
  if (!InputQuery(QStringLiteral("Feld umbenennen"),
                  QStringLiteral("Bitte geben Sie den neuen Namen des Feldes ein."), name) ||
      name.isEmpty())
    return;
  FeldListe.Rename(i, name);
  // Only this item's text changes, so the list is not refilled and the rest of it stays as it was.
  lbFelder->item(i)->setText(name);
  lbFelder->setCurrentRow(i);
  lbFelder->setFocus();
}

void TDlgVideoFelder::BtnLoeschenClick()
{
  const int i = lbFelder->currentRow();
  if (i < 0 || !platform::Confirm(QStringLiteral("Soll das ausgewählte Feld wirklich gelöscht werden?")))
    return;
  FeldListe.Delete(i);
  // takeItem removes the row and delete frees it, keeping the widget's rows aligned with FeldListe
  // after Delete.
  delete lbFelder->takeItem(i);
}

void TDlgVideoFelder::MoveSelected(int Delta)
{
  const int i = lbFelder->currentRow();
  const int j = i + Delta;
  // Example: row 0 with -1 gives j = -1, so nothing moves. Row 2 of 5 with +1 swaps entries 2 and
  // 3 and then selects row 3.
  if (i < 0 || j < 0 || j >= FeldListe.Count())
    return;
  FeldListe.Exchange(i, j);
  FillList(j);
  lbFelder->setFocus();
}

void TDlgVideoFelder::BtnUpClick() { MoveSelected(-1); }

void TDlgVideoFelder::BtnDownClick() { MoveSelected(1); }

void ExecuteFeldListeDialog(TFeldListe& List)
{
  TDlgVideoFelder dlg(QApplication::activeWindow());
  dlg.SetFeldListe(List);
  // The dialog has no cancel: whatever exec returns, the working copy replaces List.
  dlg.exec();
  List.Assign(dlg.FeldListe);
}

// Every later field-list edit opens this dialog.
void InstallFeldListeDialog() { SetFeldListeEditor(ExecuteFeldListeDialog); }
