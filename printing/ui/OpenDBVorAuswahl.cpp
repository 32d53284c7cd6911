/*
 * Builds the source chooser from a table of buttons. A button, or its number typed alone, asks for
 * a source through a file dialog, the text file dialog or the data link dialog. On success
 * ButtonClick fills FileName, SourceKind and ConnectionString and closes with OK, while a
 * cancelled dialog leaves the chooser open. The filter entry picked in a file dialog selects the
 * kind through KindOf. The folder of each file chosen is kept for the rest of the run, so the next
 * file dialog starts there.
 */
#include "printing/ui/OpenDBVorAuswahl.h"

#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "platform/ui/FittedFileDialog.h"
#include "platform/ui/QtServices.h"
#include "printing/SourceConnection.h"
#include "printing/ui/DataLinkDlg.h"
#include "printing/ui/TextFileOpenDlg.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// How a button of the chooser asks for its source.
enum class TSourceAsk { File, TextFile, Link };

// One row per button of the chooser, top down: the button and the label
// beside it, and what it asks for. A file dialog offers Filter ("Text|
// pattern|..."); its n-th entry (0-based) yields the kind FirstKind + n, up
// to Kinds entries.
struct TSourceButton
{
  // Looked up by SourceButtonOf and stored as each button's "Tag" property; it is matched by value
  // and need not equal the row's position in the table.
  int Tag;
  const char* Button;
  const char* Caption;
  const char* Label;
  const char* Text; // German; the language files translate it
  TSourceAsk Ask;
  // Kind of the first filter entry; with Kinds, KindOf keeps the chosen kind within FirstKind to
  // FirstKind + Kinds - 1.
  int FirstKind;
  int Kinds;
  const char* Title; // of the file dialog
  const char* Filter;
};

// clang-format off
constexpr TSourceButton SourceButtons[] = {
  {0, "BtnMSAccess", "&1", "Label2", "MS Access Datenbankdatei", TSourceAsk::File, dskAccess, 1,
   "Microsoft Access", "Microsoft Access (*.mdb *.accdb)|*.mdb;*.accdb"},
  {1, "BtnDBase", "&2", "Label3", "dBase Datenbankdatei", TSourceAsk::File, dskDBase5, 3,
   "dBASE", "dBASE 5 (*.dbf)|*.dbf|dBASE IV (*.dbf)|*.dbf|dBASE III (*.dbf)|*.dbf"},
  {2, "BtnMSExcel", "&3", "Label4", "MS Excel Datei", TSourceAsk::File, dskExcel2000, 5,
   "Microsoft EXCEL", "Excel 2000 (*.xls)|*.xls|Excel 97 (*.xls)|*.xls|Excel 5 (*.xls)|*.xls|"
                      "Excel 4 (*.xls)|*.xls|Excel 3 (*.xls)|*.xls|"},
  {3, "BtnText", "&4", "Label5", "Textdatei", TSourceAsk::TextFile, dskText, 1, nullptr, nullptr},
  {5, "BtnAndereQuelle", "&5", "Label6", "andere Datenquelle", TSourceAsk::Link, dskOther, 1, nullptr,
   nullptr},
};
// clang-format on

const TSourceButton* SourceButtonOf(int Tag)
{
  // Linear search; an unknown tag yields null, which KindOf turns into dskOther and ButtonClick
  // ignores.
  for (const TSourceButton& b : SourceButtons)
    if (b.Tag == Tag)
      return &b;
  return nullptr;
}

// Empty until a file source is chosen; it lives for the whole run and is shared by every chooser.
QString& LastSourceFolder()
{
  static QString Folder;
  return Folder;
}

} // namespace

QString TOpenDBVorAuswahl::StartFolder()
{
  const QString& Last = LastSourceFolder();
  // A remembered folder that no longer exists is skipped, so the dialog falls back to the
  // documents folder.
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
  // One button and its label per table row, each pair on the grid row below the previous one; the
  // label is the button's buddy.
  for (const TSourceButton& s : SourceButtons) {
    auto* b = new QPushButton(QString::fromUtf8(s.Caption), this);
    b->setObjectName(QString::fromLatin1(s.Button));
    b->setAutoDefault(false);
    b->setFixedWidth(40);
    b->setProperty("Tag", s.Tag);
    auto* l = new QLabel(QString::fromUtf8(s.Text), this);
    l->setObjectName(QString::fromLatin1(s.Label));
    l->setBuddy(b);
    const int r = grid->rowCount();
    grid->addWidget(b, r, 0);
    grid->addWidget(l, r, 1);
    const int tag = s.Tag;
    // The tag is copied into the lambda, so each button reports its own table row.
    connect(b, &QPushButton::clicked, this, [this, tag] { RunCommand([&] { ButtonClick(tag); }); });
  }
  grid->setColumnStretch(1, 1);
  // The named fields are filled by object name after the loop, since the buttons are made
  // generically from the table.
  auto button = [this](const char* Name) { return findChild<QPushButton*>(QString::fromLatin1(Name)); };
  auto label = [this](const char* Name) { return findChild<QLabel*>(QString::fromLatin1(Name)); };
  BtnMSAccess = button("BtnMSAccess");
  BtnDBase = button("BtnDBase");
  BtnMSExcel = button("BtnMSExcel");
  BtnText = button("BtnText");
  BtnAndereQuelle = button("BtnAndereQuelle");
  Label2 = label("Label2");
  Label3 = label("Label3");
  Label4 = label("Label4");
  Label5 = label("Label5");
  Label6 = label("Label6");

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
  const TSourceButton* b = SourceButtonOf(Tag);
  if (!b)
    return dskOther;
  // The index is clamped: for dBase (three entries) an index of 2 gives dskDBase5 + 2, and -1 (no
  // filter matched) gives dskDBase5.
  return b->FirstKind + qBound(0, FilterIndex, b->Kinds - 1);
}

QStringList TOpenDBVorAuswahl::QtFilters(const QString& Filter)
{
  const QStringList parts = Filter.split(u'|');
  QStringList out;
  // Parts pair up as text and patterns, and an odd part left over is dropped: Excel's trailing "|"
  // gives 11 parts, hence 5 entries.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i].trimmed();
    QString patterns = parts[i + 1];
    // Qt separates patterns by spaces, the table by semicolons.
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
  platform::FittedFileDialog d(this, Title, StartFolder());
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setNameFilters(filters);
  platform::FitFileDialogSidebar(&d);
  platform::UseProgramFileTypeNames(&d);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
    return false;
  File = d.selectedFiles().first();
  // The chosen filter's position in the converted list equals its entry number in the table's
  // Filter, which KindOf turns into a kind; it is -1 when no entry matches.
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
  // An accepted dialog with an empty link counts as cancelled.
  Link = d.Link().ToString();
  return !Link.isEmpty();
}

void TOpenDBVorAuswahl::ButtonClick(int Tag)
{
  const TSourceButton* b = SourceButtonOf(Tag);
  if (!b)
    return;
  QString file;
  int index = 0;
  bool ok = false;
  switch (b->Ask) {
  case TSourceAsk::File:
    ok = AskFile(QString::fromUtf8(b->Title), QString::fromUtf8(b->Filter), file, index);
    break;
  case TSourceAsk::TextFile: ok = AskTextFile(file); break;
  // A link source has no file and always the button's first kind; the remembered folder is left as
  // it is.
  case TSourceAsk::Link: {
    QString link;
    if (!AskLink(link))
      return;
    SourceKind = KindOf(Tag, 0);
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
  // Remembered for StartFolder, so the next chooser opens in this file's folder.
  LastSourceFolder() = QFileInfo(file).absolutePath();
  // A text file leaves index at 0, which gives dskText.
  SourceKind = KindOf(Tag, index);
  ConnectionString = MakeConnectionString(SourceKind, file);
  accept();
}

void TOpenDBVorAuswahl::keyPressEvent(QKeyEvent* Event)
{
  const QString typed = Event->text();
  // Only plain keys count: no modifier other than the keypad one (so number pad digits work too),
  // and exactly one typed character.
  if ((Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && typed.size() == 1) {
    for (QPushButton* b : {BtnMSAccess, BtnDBase, BtnMSExcel, BtnText, BtnAndereQuelle}) {
      const QString caption = b->text();
      // The character after "&" is the button's key, as in "&1"; it is compared
      // case-insensitively.
      const qsizetype amp = caption.indexOf(u'&');
      if (b->isVisible() && b->isEnabled() && amp >= 0 && amp + 1 < caption.size() &&
          caption[amp + 1].toUpper() == typed[0].toUpper()) {
        Event->accept();
        // click() runs the same handler as a mouse click, file dialog included.
        b->click();
        return;
      }
    }
  }
  // Keys no button takes, such as Escape, go to the dialog as usual.
  TLocalizerForm::keyPressEvent(Event);
}
