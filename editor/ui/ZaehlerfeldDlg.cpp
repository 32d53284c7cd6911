/*
 * Builds the counter dialog: three group boxes for the counter's parts, its step and places, and a
 * read-only five-line preview, followed by OK and Abbrechen. Every text edit's textChanged signal
 * refills the preview. UpdatePreview reads the current values through GetValues and formats each
 * line with FormatCounterText, stepping with AddCounterIncrement. SetValues and GetValues move a
 * TZaehlerfeldValues into and out of the controls. ExecuteZaehlerfeldDlg runs the dialog modally
 * and copies the values back only on OK. The preview's height is fitted to its font at
 * construction and again on every font change.
 */
#include "editor/ui/ZaehlerfeldDlg.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/ZRTValidateEdit.h"
#include "core/ui/kEnterAsTab.h"
#include "document/Zaehlerfeld.h"
#include "editor/ui/DlgPosition.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

QLabel* ZaehlerLabel(const char* Name, const QString& Caption, QWidget* Parent)
{
  auto* l = new QLabel(Caption, Parent);
  l->setObjectName(QString::fromLatin1(Name));
  return l;
}

} // namespace

TZaehlerfeldDlg::TZaehlerfeldDlg(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("ZaehlerfeldDlg"));
  setWindowTitle(QStringLiteral("Zählerfeld"));
  auto* v = new QVBoxLayout(this);

  GroupBox1 = new QGroupBox(QStringLiteral("Zählerfeld"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* g1 = new QGridLayout(GroupBox1);
  lblPrefix = ZaehlerLabel("lblPrefix", QStringLiteral("Prefix"), GroupBox1);
  edPrefix = new QLineEdit(GroupBox1);
  edPrefix->setObjectName(QStringLiteral("edPrefix"));
  lblStartwert = ZaehlerLabel("lblStartwert", QStringLiteral("Startwert"), GroupBox1);
  edStartwert = new TZRTIntegerEdit(GroupBox1);
  edStartwert->setObjectName(QStringLiteral("edStartwert"));
  // Until SetValues is called, the counter starts at 0 with increment 1 and automatic places.
  edStartwert->SetValue(0);
  lblPostfix = ZaehlerLabel("lblPostfix", QStringLiteral("Postfix"), GroupBox1);
  edPostfix = new QLineEdit(GroupBox1);
  edPostfix->setObjectName(QStringLiteral("edPostfix"));
  g1->addWidget(lblPrefix, 0, 0);
  g1->addWidget(lblStartwert, 0, 1);
  g1->addWidget(lblPostfix, 0, 2);
  g1->addWidget(edPrefix, 1, 0);
  g1->addWidget(edStartwert, 1, 1);
  g1->addWidget(edPostfix, 1, 2);
  v->addWidget(GroupBox1);

  GroupBox2 = new QGroupBox(QStringLiteral("Zählerfunktionen"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* g2 = new QGridLayout(GroupBox2);
  lblInkrement = ZaehlerLabel("lblInkrement", QStringLiteral("Inkrement:"), GroupBox2);
  edInkrement = new TZRTIntegerEdit(GroupBox2);
  edInkrement->setObjectName(QStringLiteral("edInkrement"));
  edInkrement->SetValue(1);
  lblStellenzahl = ZaehlerLabel("lblStellenzahl", QStringLiteral("Feste Stellenanzahl:"), GroupBox2);
  edStellenzahl = new TZRTIntegerEdit(GroupBox2);
  edStellenzahl->setObjectName(QStringLiteral("edStellenzahl"));
  edStellenzahl->SetValue(0);
  lblAutomatisch = ZaehlerLabel("lblAutomatisch", QStringLiteral("(0 - automatisch)"), GroupBox2);
  cbStartwertAktualisieren = new QCheckBox(QStringLiteral("Startwert nach Druck aktualisieren"), GroupBox2);
  cbStartwertAktualisieren->setObjectName(QStringLiteral("cbStartwertAktualisieren"));
  for (TZRTIntegerEdit* e : {edStartwert, edInkrement, edStellenzahl})
    e->setMaximumWidth(90);
  g2->addWidget(lblInkrement, 0, 0);
  g2->addWidget(edInkrement, 0, 1);
  g2->addWidget(lblStellenzahl, 1, 0);
  g2->addWidget(edStellenzahl, 1, 1);
  g2->addWidget(lblAutomatisch, 1, 2);
  g2->addWidget(cbStartwertAktualisieren, 2, 0, 1, 3);
  // Only the third column stretches, so the "(0 - automatisch)" note takes the spare width and the
  // edits stay narrow.
  g2->setColumnStretch(2, 1);
  v->addWidget(GroupBox2);

  GroupBox3 = new QGroupBox(QStringLiteral("Vorschau"), this);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  auto* g3 = new QVBoxLayout(GroupBox3);
  meVorschau = new QPlainTextEdit(GroupBox3);
  meVorschau->setObjectName(QStringLiteral("meVorschau"));
  meVorschau->setReadOnly(true);
  meVorschau->setFrameShape(QFrame::NoFrame);
  // The preview is display only, so tabbing skips it.
  meVorschau->setFocusPolicy(Qt::NoFocus);
  meVorschau->setLineWrapMode(QPlainTextEdit::NoWrap);
  QPalette pal = meVorschau->palette();
  // The Button colour is used as the base, so the preview looks like the dialog's background and
  // not like an input field.
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  meVorschau->setPalette(pal);
  // The preview always holds exactly five lines: no scroll bar, and a
  // height that fits them in whatever font the form ends up with.
  meVorschau->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FitPreviewHeight();
  g3->addWidget(meVorschau);
  v->addWidget(GroupBox3);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  row->addWidget(BtnOK);
  row->addWidget(BtnAbbrechen);
  v->addLayout(row);

  kEnterAsTab1 = new TkEnterAsTab(this);
  kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));

  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { accept(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { RunCommand([&] { reject(); }); });
  // The number edits are cast to QLineEdit so that the list has one type; they emit the same
  // textChanged signal.
  for (QLineEdit* e : {edPrefix, static_cast<QLineEdit*>(edStartwert), edPostfix,
                       static_cast<QLineEdit*>(edInkrement), static_cast<QLineEdit*>(edStellenzahl)})
    connect(e, &QLineEdit::textChanged, this, [this] { RunCommand([&] { UpdatePreview(); }); });

  Loaded();
  // Needed even though the edits are already set, because setting a value may not emit
  // textChanged.
  UpdatePreview();
  adjustSize();
  // Centres the dialog on the primary screen. For a 1920 x 1080 screen, centre (960, 540), and a
  // 400 x 300 dialog, rect centre (199, 149), the dialog moves to (761, 391).
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - rect().center());
}

void TZaehlerfeldDlg::SetValues(const TZaehlerfeldValues& V)
{
  edPrefix->setText(V.Prefix);
  edPostfix->setText(V.Postfix);
  edStartwert->SetValue(V.Value);
  edInkrement->SetValue(V.Increment);
  edStellenzahl->SetValue(V.Digits);
  cbStartwertAktualisieren->setChecked(V.KeepValue);
  // The setText calls above only refill the preview for texts that change; this call covers the
  // case where none did.
  UpdatePreview();
}

void TZaehlerfeldDlg::GetValues(TZaehlerfeldValues& V) const
{
  V.Prefix = edPrefix->text();
  V.Postfix = edPostfix->text();
  V.Value = edStartwert->GetValue();
  V.Increment = edInkrement->GetValue();
  V.Digits = edStellenzahl->GetValue();
  V.KeepValue = cbStartwertAktualisieren->isChecked();
}

void TZaehlerfeldDlg::UpdatePreview()
{
  TZaehlerfeldValues V;
  GetValues(V);
  QStringList lines;
  // The counter value runs through five steps. With value 8 and increment 2 the lines show 8, 10,
  // 12, 14 and 16, each formatted with prefix, postfix and places.
  int32_t n = V.Value;
  for (int i = 0; i < 5; ++i) {
    lines << FormatCounterText(n, V.Prefix, V.Postfix, V.Digits);
    n = AddCounterIncrement(n, V.Increment);
  }
  // Joined with line breaks into exactly five lines, the count FitPreviewHeight sizes for.
  meVorschau->setPlainText(lines.join(QLatin1Char('\n')));
}

bool ExecuteZaehlerfeldDlg(TZaehlerfeldValues& V, QWidget* Owner)
{
  // With no owner, the active window is used.
  if (!Owner)
    Owner = QApplication::activeWindow();
  TZaehlerfeldDlg d(Owner);
  d.SetValues(V);
  // On cancel, V keeps what it held.
  if (d.exec() != QDialog::Accepted)
    return false;
  d.GetValues(V);
  return true;
}

// Uses the free function's default owner, which is the active window.
bool TEditorFigureDialogs::ExecuteZaehlerfeldDlg(TZaehlerfeldValues& V) { return ::ExecuteZaehlerfeldDlg(V); }

void TZaehlerfeldDlg::FitPreviewHeight()
{
  // A line as the memo lays it out: whole pixels, which may be taller than
  // the font's line spacing.
  QTextLayout layout(QStringLiteral("0"), meVorschau->font());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  // The larger of the two heights is rounded up and then multiplied. With a line height of 15.2
  // and a line spacing of 15.6, this gives 16 x 5 = 80.
  const qreal lines = std::ceil(std::max(line.height(), QFontMetricsF(meVorschau->font()).lineSpacing())) * 5;
  // NoFrame makes frameWidth 0 here, so only the document margins count.
  const qreal margins = 2 * meVorschau->document()->documentMargin() + 2 * meVorschau->frameWidth();
  // With a document margin of 4, 80 + 8 = 88, and 2 px of slack gives 90.
  meVorschau->setFixedHeight(int(std::ceil(lines + margins)) + 2);
}

void TZaehlerfeldDlg::changeEvent(QEvent* Event)
{
  TLocalizerForm::changeEvent(Event);
  // A font change can arrive while the constructor is still running, before meVorschau exists; it
  // is nullptr until then.
  if (Event->type() == QEvent::FontChange && meVorschau)
    FitPreviewHeight();
}
