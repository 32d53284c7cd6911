#include "printing/ui/TextFileOpenDlg.h"

#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"
#include "platform/ui/QtServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

TTextFileOpenDlg::TTextFileOpenDlg(QWidget* Parent) : FittedFileDialog(Parent), TLocalizerFormBase(this)
{
  setObjectName(QStringLiteral("TextFileOpenDlg"));
  setOption(QFileDialog::DontUseNativeDialog, true);
  setOption(QFileDialog::ReadOnly, true);
  setFileMode(QFileDialog::ExistingFile);
  setWindowTitle(QStringLiteral("CSV/Text"));
  setNameFilters(
    {QStringLiteral("Text (*.txt)"), QStringLiteral("CSV (*.csv)"),
     GetLangText(QStringLiteral("IDS_OTHERTEXTFILES")) + QStringLiteral(" (*.txt *.csv *.tab *.asc)")});
  // It opens on the entry that shows every kind of text source: the .csv
  // files most users bring are there at once.
  selectNameFilter(nameFilters().constLast());
  platform::FitFileDialogSidebar(this);
  platform::UseProgramFileTypeNames(this);

  paOptionen = new QWidget(this);
  paOptionen->setObjectName(QStringLiteral("paOptionen"));
  auto line = [this](QFrame*& F, const char* Name) {
    F = new QFrame(paOptionen);
    F->setObjectName(QString::fromLatin1(Name));
    F->setFrameShape(QFrame::HLine);
    F->setFrameShadow(QFrame::Sunken);
  };
  line(Bevel1, "Bevel1");
  line(Bevel2, "Bevel2");
  cbErsteZeile = new QCheckBox(paOptionen);
  cbErsteZeile->setObjectName(QStringLiteral("cbErsteZeile"));
  cbErsteZeile->setChecked(true);
  auto combo = [this](QLabel*& L, const char* LName, QComboBox*& C, const char* CName) {
    L = new QLabel(paOptionen);
    L->setObjectName(QString::fromLatin1(LName));
    L->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    C = new QComboBox(paOptionen);
    C->setObjectName(QString::fromLatin1(CName));
    C->setEditable(true);
    L->setBuddy(C);
  };
  combo(laFeldtrenner, "laFeldtrenner", cbFeldtrenner, "cbFeldtrenner");
  combo(laTexttrenner, "laTexttrenner", cbTexttrenner, "cbTexttrenner");
  combo(laDezimal, "laDezimal", cbDezimal, "cbDezimal");

  auto* g = new QGridLayout(paOptionen);
  g->setContentsMargins(10, 5, 10, 0);
  g->addWidget(Bevel1, 0, 0, 1, 3);
  g->addWidget(cbErsteZeile, 1, 0, 1, 3);
  g->addWidget(laFeldtrenner, 2, 0);
  g->addWidget(cbFeldtrenner, 2, 1);
  g->addWidget(laTexttrenner, 3, 0);
  g->addWidget(cbTexttrenner, 3, 1);
  g->addWidget(laDezimal, 4, 0);
  g->addWidget(cbDezimal, 4, 1);
  g->addWidget(Bevel2, 5, 0, 1, 3);
  g->setColumnStretch(0, 1);
  g->setColumnStretch(2, 1);
  if (auto* l = qobject_cast<QGridLayout*>(layout()))
    l->addWidget(paOptionen, l->rowCount(), 0, 1, l->columnCount());

  connect(this, &QFileDialog::currentChanged, this, [this](const QString& Path) {
    RunCommand([&] {
      // Changes while the dialog is being set up are its own; once it is
      // on the screen, every file the user picks shows its section, the
      // first one too.
      if (!isVisible())
        return;
      if (QFileInfo(Path).isFile())
        ReadSchema(Path);
    });
  });

  Loaded();
}

QString TTextFileOpenDlg::SpaceEntry() { return u'{' + GetLangText(QStringLiteral("IDS_Leertaste")) + u'}'; }

QString TTextFileOpenDlg::NoneEntry() { return u'{' + GetLangText(QStringLiteral("IDS_Keines")) + u'}'; }

QString TTextFileOpenDlg::FormatOfEntry(const QString& Entry)
{
  if (Entry == TabEntry())
    return QStringLiteral("TabDelimited");
  if (Entry == SpaceEntry())
    return QStringLiteral("Delimited()");
  if (Entry == QStringLiteral(";"))
    return QStringLiteral("Delimited(;)");
  return QStringLiteral("Delimited(") + Entry + u')';
}

QString TTextFileOpenDlg::EntryOfFormat(const QString& Format)
{
  if (Format.compare(QStringLiteral("TabDelimited"), Qt::CaseInsensitive) == 0)
    return TabEntry();
  if (Format.compare(QStringLiteral("Delimited()"), Qt::CaseInsensitive) == 0)
    return SpaceEntry();
  if (Format.compare(QStringLiteral("Delimited(;)"), Qt::CaseInsensitive) == 0)
    return QStringLiteral(";");
  if (Format.size() >= 2)
    return Format.at(Format.size() - 2);
  return QString();
}

void TTextFileOpenDlg::AfterLocalize()
{
  const QString colon = Localizer().LanguageIndex() == 2 ? QStringLiteral(" :") : QStringLiteral(":");
  setWindowTitle(GetLangText(QStringLiteral("IDS_TEXTDATEITITEL")));
  cbErsteZeile->setText(GetLangText(QStringLiteral("IDS_ERSTEZEILEFELDNAMEN")));
  laFeldtrenner->setText(GetLangText(QStringLiteral("IDS_Feldtrennzeichen")) + colon);
  laTexttrenner->setText(GetLangText(QStringLiteral("IDS_Texttrennzeichen")) + colon);
  laDezimal->setText(GetLangText(QStringLiteral("IDS_Dezimaltrennzeichen")) + colon);
  const int f = qMax(0, cbFeldtrenner->currentIndex());
  cbFeldtrenner->clear();
  cbFeldtrenner->addItems({QStringLiteral(";"), QStringLiteral(","), TabEntry(), SpaceEntry()});
  cbFeldtrenner->setCurrentIndex(f);
  const int t = cbTexttrenner->count() ? cbTexttrenner->currentIndex() : 2;
  cbTexttrenner->clear();
  cbTexttrenner->addItems({QStringLiteral("\""), QStringLiteral("'"), NoneEntry()});
  cbTexttrenner->setCurrentIndex(t);
  if (cbDezimal->count() == 0) {
    cbDezimal->addItems({QStringLiteral(","), QStringLiteral(".")});
    cbDezimal->setCurrentIndex(QLocale().decimalPoint() == QStringLiteral(",") ? 0 : 1);
  }
}

QString TTextFileOpenDlg::EntryOfDelimiter(QChar Delimiter)
{
  if (Delimiter == u'\t')
    return TabEntry();
  if (Delimiter == u' ')
    return SpaceEntry();
  return QString(Delimiter);
}

QStringList TTextFileOpenDlg::Shown() const
{
  return {cbErsteZeile->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), cbFeldtrenner->currentText(),
          cbTexttrenner->currentText(), cbDezimal->currentText()};
}

void TTextFileOpenDlg::ReadSchema(const QString& File) { ReadSchema(File, datasource::ReadSchemaSection(File)); }

void TTextFileOpenDlg::ReadSchema(const QString& File, const TMyMemIniFile& SchemaIni)
{
  FSectionShown.clear();
  const bool section = ReadSection(File, SchemaIni);
  // A first line "sep=;" names the delimiter, whatever the section says:
  // the reader takes it so.
  const QChar sep = datasource::FileSeparatorLine(
    File, std::max(0, datasource::CharacterSetCodePage(datasource::NamedCharacterSet(SchemaIni, File))));
  if (!sep.isNull())
    cbFeldtrenner->setCurrentText(EntryOfDelimiter(sep));
  if (section) {
    FSectionShown = File;
    FShown = Shown();
  }
  FUntouched = Shown();
}

void TTextFileOpenDlg::showEvent(QShowEvent* Event)
{
  platform::FittedFileDialog::showEvent(Event);
  FUntouched = Shown();
}

bool TTextFileOpenDlg::ReadSection(const QString& File, const TMyMemIniFile& ini)
{
  const QFileInfo fi(File);
  const QString section = fi.fileName();
  if (!ini.SectionExists(section))
    return false;
  const QString absent = QStringLiteral("\x01");
  const QString header = ini.ReadString(section, QStringLiteral("ColNameHeader"), absent);
  // "True" and "TRUE" as the reader takes them: the first line names the
  // fields.
  if (header != absent)
    cbErsteZeile->setChecked(datasource::ColNameHeaderValue(header));
  const QString format = ini.ReadString(section, QStringLiteral("Format"), QString());
  if (!format.isEmpty())
    cbFeldtrenner->setCurrentText(EntryOfFormat(format));
  const QString quote = ini.ReadString(section, QStringLiteral("Textdelimiter"), absent);
  if (quote != absent)
    cbTexttrenner->setCurrentText(quote.isEmpty() ? NoneEntry() : quote);
  const QString dec = ini.ReadString(section, QStringLiteral("DecimalSymbol"), QString());
  if (!dec.isEmpty())
    cbDezimal->setCurrentText(dec);
  return true;
}

datasource::TSchemaChoice TTextFileOpenDlg::Choice(const QString& File) const
{
  return Choice(File, datasource::ReadSchemaIni(File));
}

datasource::TSchemaChoice TTextFileOpenDlg::Choice(const QString& File, const TMyMemIniFile& SchemaIni) const
{
  datasource::TSchemaChoice c;
  c.ColNameHeader = cbErsteZeile->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
  // A character set the section already names was set by someone who knew
  // the file (a code page no guess tells from another): it stays.
  c.CharacterSet = datasource::NamedCharacterSet(SchemaIni, File);
  if (c.CharacterSet.isEmpty())
    c.CharacterSet = datasource::DetectFileCharacterSet(File);
  c.DecimalSymbol = cbDezimal->currentText();
  c.Format = FormatOfEntry(cbFeldtrenner->currentText());
  c.TextDelimiter = cbTexttrenner->currentText() == NoneEntry() ? QString() : cbTexttrenner->currentText();
  return c;
}

void TTextFileOpenDlg::accept()
{
  RunCommand([&] {
    const QStringList files = selectedFiles();
    const QString file = files.value(0);
    // A pipe or device typed in is named, and the dialog stays.
    if (!file.isEmpty() && platform::CheckFile(file) == platform::FileState::NotAFile &&
        !QFileInfo(file).isDir()) {
      platform::Messages().MessageBox(NotAFileMessage(file), QString(), platform::MsgType::Warning,
                                      platform::mbOK);
      return;
    }
    // Folders are opened by the dialog itself; no file keeps it open.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
      QFileDialog::accept();
      return;
    }
    // A name typed (or taken from the list without a selection the dialog
    // saw) showed nothing of its section: while the user changed nothing,
    // the section decides, as when the file was picked.
    // The "schema.ini" is read once for all that follows.
    const TMyMemIniFile schemaIni = datasource::ReadSchemaIni(file);
    if (file != FSectionShown && !FUntouched.isEmpty() && Shown() == FUntouched)
      ReadSchema(file, schemaIni);
    // The user's own section stays as it is when the user changed nothing
    // that it shows, or nothing in how the file reads.
    const datasource::TSchemaChoice choice = Choice(file, schemaIni);
    const bool unchanged = (file == FSectionShown && Shown() == FShown) ||
                           datasource::SchemaSectionReadsAs(schemaIni, file, choice);
    if (!unchanged)
      datasource::WriteSchemaSection(schemaIni, file, choice);
    FFileName = file;
    QFileDialog::accept();
  });
}

bool TTextFileOpenDlg::Execute()
{
  FFileName.clear();
  return exec() == QDialog::Accepted && !FFileName.isEmpty();
}
