#include "printing/ui/CatchFilterDlg.h"

#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/kEnterAsTab.h"
#include "printing/ui/Filtergrid.h"
#include "printing/ui/FormBuild.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

TCatchFilterDlg::TCatchFilterDlg(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("CatchFilterDlg"));
  setWindowTitle(QStringLiteral("Filter"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  QFont F = font();
  AssignStatusFont(F);
  setFont(F);
  setFixedSize(520, 284);

  PageControl1 = Place(new QTabWidget(this), "PageControl1", 8, 8, 504, 234);
  tsFilter = new QWidget(PageControl1);
  tsFilter->setObjectName(QStringLiteral("tsFilter"));
  PageControl1->addTab(tsFilter, QStringLiteral("Filtereigenschaften"));
  rbAlleKriterien = PlaceText<QRadioButton>(tsFilter, "rbAlleKriterien", "alle Kriterien", 10, 8, 160, 20);
  rbBeliebigeKriterien =
    PlaceText<QRadioButton>(tsFilter, "rbBeliebigeKriterien", "beliebige Kriterien", 180, 8, 180, 20);
  rbAlleKriterien->setChecked(true);
  FGrid = Place(new TFiltergrid(tsFilter), "FGrid", 10, 34, 480, 160);
  // Eight rows under the headings, no scrolling.
  FGrid->setFixedHeight(FGrid->horizontalHeader()->sizeHint().height() + 8 * 16 + 2 * FGrid->frameWidth());

  BtnLeeren = PlaceText<QPushButton>(this, "BtnLeeren", "Alle anzeigen", 8, 250, 110, 26);
  BtnOK = PlaceText<QPushButton>(this, "BtnOK", "OK", 334, 250, 86, 26);
  BtnAbbrechen = PlaceText<QPushButton>(this, "BtnAbbrechen", "Abbrechen", 426, 250, 86, 26);
  BtnOK->setDefault(true);
  BtnLeeren->setAutoDefault(false);
  BtnAbbrechen->setAutoDefault(false);
  // A click on them leaves the keyboard in the cell being typed: taking it
  // would check the cell's value first, and a date that is none
  // ("31.02.2024") kept the dialog open with its message at every try.
  BtnLeeren->setFocusPolicy(Qt::TabFocus);
  BtnAbbrechen->setFocusPolicy(Qt::TabFocus);

  kEnterAsTab1 = new TkEnterAsTab(this);
  kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));

  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnOKClick(); }); });
  connect(BtnLeeren, &QPushButton::clicked, this, [this] { done(mrAll); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { done(mrCancel); });

  Loaded();

  // What the form does when it is made.
  FGrid->Felder().Clear();
  FGrid->GotoFirstRow();
  if (const QScreen* S = QGuiApplication::primaryScreen())
    move(S->availableGeometry().center() - rect().center());
}

void TCatchFilterDlg::AfterLocalize()
{
  FGrid->setHorizontalHeaderLabels({GetLangText(QStringLiteral("IDS_Feld")),
                                    GetLangText(QStringLiteral("IDS_Vergleich")),
                                    GetLangText(QStringLiteral("IDS_Kriterium"))});
}

void TCatchFilterDlg::reject() { done(mrCancel); }

void TCatchFilterDlg::done(int Result)
{
  // Closed, the cell's editor would hand its value in, and be checked.
  if (Result != mrOK)
    FGrid->DiscardEdit();
  TLocalizerForm::done(Result);
}

QString TCatchFilterDlg::GetWhere() const
{
  QStringList C;
  FGrid->GetConditions(C);
  return JoinConditions(C, rbAlleKriterien->isChecked());
}

QString TCatchFilterDlg::GetCriteriaText() const
{
  return MakeCriteriaText(rbAlleKriterien->isChecked(), FGrid->GetCriteria(), FGrid->Rows.GetKinds(),
                          FGrid->Rows.GetNumberSigns());
}

void TCatchFilterDlg::SetCriteriaText(const QString& Text)
{
  bool All = true;
  QString Rows, Kinds, Signs;
  if (!ReadCriteriaText(Text, All, Rows, &Kinds, &Signs))
    return;
  (All ? rbAlleKriterien : rbBeliebigeKriterien)->setChecked(true);
  FGrid->SetCriteria(Rows, Kinds, Signs);
}

void TCatchFilterDlg::BtnOKClick()
{
  // The value being typed counts; a value that does not convert keeps the
  // dialog open with its message, also one its cell refused as it was left
  // for this button (the row would else go without it).
  if (QWidget* W = focusWidget())
    W->clearFocus();
  if (FGrid->ValueRefused())
    return;
  (void)GetWhere();
  // No more than a document's definition is read with.
  if (const qsizetype Length = GetCriteriaText().size(); Length > MaxCriteriaLength)
    RefuseCriteriaLength(Length);
  done(mrOK);
}

int ExecuteCatchFilterDlg(QWidget* Owner, const QList<TDataField>& Fields, QString& Criteria, QString& Where)
{
  TCatchFilterDlg D(Owner);
  FillFilterFelder(D.FGrid->Felder(), Fields);
  D.SetCriteriaText(Criteria);
  const int Result = D.exec();
  if (Result == TCatchFilterDlg::mrOK) {
    Where = D.GetWhere();
    Criteria = D.GetCriteriaText();
    return Result;
  }
  return Result == TCatchFilterDlg::mrAll ? Result : int(TCatchFilterDlg::mrCancel);
}
