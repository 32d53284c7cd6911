#include "printing/ui/OpenDBVorAuswahl.h"

#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "printing/SourceConnection.h"
#include "printing/ui/DataLinkDlg.h"
#include "printing/ui/TextFileOpenDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const AccessFilter = "Microsoft Access (*.mdb)|*.mdb";
const char* const DBaseFilter = "dBASE 5 (*.dbf)|*.dbf|dBASE IV (*.dbf)|*.dbf|dBASE III (*.dbf)|*.dbf";
const char* const ExcelFilter = "Excel 2000 (*.xls)|*.xls|Excel 97 (*.xls)|*.xls|Excel 5 (*.xls)|*.xls|"
                                "Excel 4 (*.xls)|*.xls|Excel 3 (*.xls)|*.xls|";

QString& LastSourceFolder()
{
  static QString Folder;
  return Folder;
}
} // namespace

QString TOpenDBVorAuswahl::StartFolder()
{
  const QString& Last = LastSourceFolder();
  if (!Last.isEmpty() && QFileInfo(Last).isDir())
    return Last;
  return GetPersonalFolder();
}

TOpenDBVorAuswahl::TOpenDBVorAuswahl(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("OpenDBVorAuswahl"));
  setWindowTitle(QStringLiteral("Datenquelle öffnen"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  Label1 = new QLabel(
    QStringLiteral("Bitte wählen Sie den Datenbanktyp aus, in dem Ihre Daten gespeichert sind."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  auto row = [&](QPushButton*& B, const char* Name, const char* Caption, QLabel*& L, const char* LName,
                 const char* Text, int Tag) {
    B = new QPushButton(QString::fromUtf8(Caption), this);
    B->setObjectName(QString::fromLatin1(Name));
    B->setAutoDefault(false);
    B->setFixedWidth(40);
    B->setProperty("Tag", Tag);
    L = new QLabel(QString::fromUtf8(Text), this);
    L->setObjectName(QString::fromLatin1(LName));
    L->setBuddy(B);
    const int r = grid->rowCount();
    grid->addWidget(B, r, 0);
    grid->addWidget(L, r, 1);
    connect(B, &QPushButton::clicked, this, [this, Tag] { RunCommand([&] { ButtonClick(Tag); }); });
  };
  row(BtnMSAccess, "BtnMSAccess", "&1", Label2, "Label2", "MS Access Datenbankdatei", 0);
  row(BtnDBase, "BtnDBase", "&2", Label3, "Label3", "dBase Datenbankdatei", 1);
  row(BtnMSExcel, "BtnMSExcel", "&3", Label4, "Label4", "MS Excel Datei", 2);
  row(BtnText, "BtnText", "&4", Label5, "Label5", "Textdatei", 3);
  row(BtnAndereQuelle, "BtnAndereQuelle", "&5", Label6, "Label6", "andere Datenquelle", 5);
  grid->setColumnStretch(1, 1);

  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  cmdAbbrechen->setAutoDefault(false);
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmdAbbrechen);
  auto* main = new QVBoxLayout(this);
  main->addWidget(Label1);
  main->addSpacing(6);
  main->addLayout(grid);
  main->addSpacing(6);
  main->addLayout(bottom);
  setFixedWidth(360);

  Loaded();
}

int TOpenDBVorAuswahl::KindOf(int Tag, int FilterIndex)
{
  switch (Tag) {
  case 0: return dskAccess;
  case 1: return dskDBase5 + qBound(0, FilterIndex, 2);
  case 2: return dskExcel2000 + qBound(0, FilterIndex, 4);
  case 3: return dskText;
  default: return dskOther;
  }
}

QStringList TOpenDBVorAuswahl::QtFilters(const QString& Filter)
{
  const QStringList parts = Filter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i].trimmed();
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    // The dialog reads the patterns from the brackets.
    if (!text.contains(u'('))
      text += QStringLiteral(" (") + patterns + u')';
    out << text;
  }
  return out;
}

bool TOpenDBVorAuswahl::AskFile(const QString& Title, const QString& Filter, QString& File, int& FilterIndex)
{
  const QStringList filters = QtFilters(Filter);
  QFileDialog d(this, Title, StartFolder());
  d.setFileMode(QFileDialog::ExistingFile);
  d.setNameFilters(filters);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
    return false;
  File = d.selectedFiles().first();
  FilterIndex = int(filters.indexOf(d.selectedNameFilter()));
  return true;
}

bool TOpenDBVorAuswahl::AskTextFile(QString& File)
{
  TTextFileOpenDlg d(this);
  d.setDirectory(StartFolder());
  if (!d.Execute())
    return false;
  File = d.FileName();
  return true;
}

bool TOpenDBVorAuswahl::AskLink(QString& Link)
{
  TDataLinkDlg d(this);
  if (d.exec() != QDialog::Accepted)
    return false;
  Link = d.Link().ToString();
  return !Link.isEmpty();
}

void TOpenDBVorAuswahl::ButtonClick(int Tag)
{
  QString file;
  int index = 0;
  bool ok = false;
  switch (Tag) {
  case 0:
    ok = AskFile(QStringLiteral("Microsoft Access"), QString::fromLatin1(AccessFilter), file, index);
    break;
  case 1: ok = AskFile(QStringLiteral("dBASE"), QString::fromLatin1(DBaseFilter), file, index); break;
  case 2:
    ok = AskFile(QStringLiteral("Microsoft EXCEL"), QString::fromLatin1(ExcelFilter), file, index);
    break;
  case 3: ok = AskTextFile(file); break;
  default: {
    QString link;
    if (!AskLink(link))
      return;
    SourceKind = dskOther;
    FileName.clear();
    ConnectionString = link;
    accept();
    return;
  }
  }
  // A cancelled file dialog leaves the chooser open.
  if (!ok || file.isEmpty())
    return;
  FileName = file;
  LastSourceFolder() = QFileInfo(file).absolutePath();
  SourceKind = KindOf(Tag, index);
  ConnectionString = MakeConnectionString(SourceKind, file);
  accept();
}
