/*
 * Lets the user pick one of a design's variable fields and edit its content. SetFeldListe fills
 * the list with the names and keeps a private copy of the values, padded to the same length.
 * lbFieldsClick shows the selected row's copy in the edit and remembers that row in FShownRow, and
 * StoreData writes the edit back into that row. Edits reach the copy when focus leaves the edit,
 * on OK and on a double click. ExecuteFieldSelectDlg hands back the selected name with its edited
 * copy only on OK.
 */
#include "editor/ui/DlgTextField.h"

#include "core/ui/CommandWrapper.h"
#include "document/FeldListe.h"
#include "editor/ui/DlgPosition.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

TDlgTextField::TDlgTextField(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgTextField"));
  setWindowTitle(QStringLiteral("Feld auswählen"));
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  Label1 = new QLabel(QStringLiteral("Felder:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  lbFields = new QListWidget(this);
  lbFields->setObjectName(QStringLiteral("lbFields"));
  lbFields->setMinimumSize(160, 180);
  Label2 = new QLabel(QStringLiteral("Inhalt:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  edData = new QPlainTextEdit(this);
  edData->setObjectName(QStringLiteral("edData"));
  edData->setTabChangesFocus(true);
  edData->setMaximumHeight(64);
  // The filter catches the edit losing focus, to store its text, and Enter, to close with OK.
  edData->installEventFilter(this);
  left->addWidget(Label1);
  left->addWidget(lbFields, 1);
  left->addWidget(Label2);
  left->addWidget(edData);
  h->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  // The spacing lines the OK button up with the list, below the "Felder:" label.
  right->addSpacing(Label1->sizeHint().height());
  right->addWidget(BtnOK);
  right->addWidget(BtnAbbrechen);
  right->addStretch(1);
  h->addLayout(right);

  // This signal is not blocked here, so any row change, whether by mouse, keys or code, refreshes
  // the edit.
  connect(lbFields, &QListWidget::currentRowChanged, this, [this] { RunCommand([&] { lbFieldsClick(); }); });
  connect(lbFields, &QListWidget::itemDoubleClicked, this, [this] {
    RunCommand([&] {
      StoreData();
      accept();
    });
  });
  connect(edData, &QPlainTextEdit::textChanged, this, [this] {
    RunCommand([&] {
      // A memo of at most MaxDataLength characters: what is typed or pasted
      // beyond is cut off.
      const QString t = edData->toPlainText();
      if (t.size() > MaxDataLength) {
        QTextCursor c = edData->textCursor();
        // Example: 260 characters with the caret at 255 leave 250 characters and the caret at 250;
        // a caret at 10 stays at 10.
        const int pos = std::min(c.position(), MaxDataLength);
        // Setting the text emits textChanged again; that second run finds at most MaxDataLength
        // characters and does nothing.
        edData->setPlainText(t.left(MaxDataLength));
        c = edData->textCursor();
        c.setPosition(pos);
        edData->setTextCursor(c);
      }
    });
  });
  connect(BtnOK, &QPushButton::clicked, this, [this] {
    RunCommand([&] {
      StoreData();
      accept();
    });
  });
  connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { RunCommand([&] { reject(); }); });

  Loaded();
  // The list is still empty at this point, so this disables the edit until SetFeldListe fills the
  // list.
  lbFieldsClick();
  adjustSize();
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
}

void TDlgTextField::SetFeldListe(const TFeldListe& Liste)
{
  FShownRow = -1;
  // Example: three names and one value give the values [v, "", ""].
  FValues = Liste.Values;
  // Names and values are parallel lists; a short value list reads as empty.
  while (FValues.size() < Liste.Names.size())
    FValues.append(QString());
  // Signals are blocked so that clearing and refilling the list does not run lbFieldsClick for
  // each intermediate row; it runs once below.
  const QSignalBlocker quiet(lbFields);
  lbFields->clear();
  lbFields->addItems(Liste.Names);
  if (lbFields->count() > 0)
    lbFields->setCurrentRow(0);
  lbFieldsClick();
}

void TDlgTextField::lbFieldsClick()
{
  const int row = lbFields->currentRow();
  // A row past the end of the values, or no row (-1), shows an empty, disabled edit and makes
  // StoreData do nothing.
  FShownRow = row >= 0 && row < FValues.size() ? row : -1;
  // Signals are blocked so that showing a value does not run the length check on it.
  const QSignalBlocker quiet(edData);
  edData->setPlainText(FShownRow >= 0 ? FValues[FShownRow] : QString());
  edData->setEnabled(FShownRow >= 0);
}

void TDlgTextField::StoreData()
{
  if (FShownRow >= 0 && FShownRow < FValues.size())
    FValues[FShownRow] = edData->toPlainText();
}

bool TDlgTextField::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == edData) {
    if (Event->type() == QEvent::FocusOut)
      RunCommand([&] { StoreData(); });
    else if (Event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(Event);
      // One line only: Enter presses the default button as in a line edit.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        RunCommand([&] { BtnOK->click(); });
        // Enter is consumed, so the edit never receives a line break from it.
        return true;
      }
    }
  }
  return TLocalizerForm::eventFilter(Watched, Event);
}

bool ExecuteFieldSelectDlg(const TFeldListe& List, QString& Name, QString& Value, QWidget* Owner)
{
  if (!Owner)
    Owner = QApplication::activeWindow();
  TDlgTextField d(Owner);
  d.SetFeldListe(List);
  // An empty Name selects nothing, even when a field has an empty name. A name not in the list
  // leaves the first row selected.
  if (const int i = List.Names.indexOf(Name); i >= 0 && !Name.isEmpty())
    d.lbFields->setCurrentRow(i);
  if (d.exec() != QDialog::Accepted)
    return false;
  const int row = d.lbFields->currentRow();
  // This also covers an empty list, where no row can be selected.
  if (row < 0 || row >= d.Values().size())
    return false;
  Name = d.lbFields->item(row)->text();
  Value = d.Values()[row];
  return true;
}

bool TEditorFigureDialogs::ExecuteFieldSelectDlg(const TFeldListe& List, QString& Name, QString& Value)
{
  return ::ExecuteFieldSelectDlg(List, Name, Value);
}
