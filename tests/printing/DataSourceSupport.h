#pragma once

#include "core/StreamHelp.h"
#include "printing/RSCatcher.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Block and section bytes written by hand: little-endian Integers and
// strings with their 4-byte length.
struct HandBytes
{
  QByteArray B;
  HandBytes& Int(int32_t V)
  {
    for (int i = 0; i < 4; ++i)
      B.append(char((uint32_t(V) >> (8 * i)) & 0xFF));
    return *this;
  }
  HandBytes& Str(const QByteArray& S)
  {
    Int(int32_t(S.size()));
    B.append(S);
    return *this;
  }
  HandBytes& Byte(uint8_t V)
  {
    B.append(char(V));
    return *this;
  }
  HandBytes& Raw(const QByteArray& S)
  {
    B.append(S);
    return *this;
  }
};

// A column of a table written byte by byte.
struct DbfColumn
{
  const char* Name;
  char Type;
  int Length;
  int Decimals = 0;
};

// A table byte by byte from the format's tables: the header (version,
// record count, header and record sizes, language driver at byte 29), a
// descriptor of 32 bytes per column, the end mark 0D and the records, each
// its flag ' ' and its columns: texts left-justified, values of the
// column's width as they are, others right-justified.
inline QByteArray HandTable(uint8_t Version, uint8_t Driver, const QList<DbfColumn>& Columns,
                            const QList<QList<QByteArray>>& Records)
{
  int RecordSize = 1;
  for (const DbfColumn& C : Columns)
    RecordSize += C.Length;
  const int Header = 32 + 32 * int(Columns.size()) + 1;
  HandBytes H;
  H.Byte(Version).Byte(124).Byte(1).Byte(2).Int(int32_t(Records.size()));
  H.Byte(uint8_t(Header & 0xFF)).Byte(uint8_t(Header >> 8));
  H.Byte(uint8_t(RecordSize & 0xFF)).Byte(uint8_t(RecordSize >> 8));
  H.B.append(QByteArray(17, '\0'));
  H.Byte(Driver).Byte(0).Byte(0);
  int Offset = 1;
  for (const DbfColumn& C : Columns) {
    QByteArray N(C.Name);
    N.resize(11, '\0');
    H.Raw(N).Byte(uint8_t(C.Type)).Int(Offset).Byte(uint8_t(C.Length)).Byte(uint8_t(C.Decimals)).Byte(0);
    H.B.append(QByteArray(13, '\0'));
    Offset += C.Length;
  }
  H.Byte(0x0D);
  for (const QList<QByteArray>& Record : Records) {
    H.Byte(' ');
    for (qsizetype i = 0; i < Columns.size(); ++i) {
      const int Width = Columns[i].Length;
      const QByteArray& V = Record[i];
      H.Raw(Columns[i].Type == 'C' ? V.leftJustified(Width)
            : V.size() == Width    ? V
                                   : V.rightJustified(Width));
    }
  }
  H.Byte(0x1A);
  return H.B;
}

inline void WriteFile(const QString& Path, const QByteArray& Data)
{
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
  f.write(Data);
}

inline QByteArray ReadFile(const QString& Path)
{
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An environment variable set for the object's lifetime.
class EnvScope
{
public:
  EnvScope(const char* Name, const QString& Value)
    : FName(Name), FHad(qEnvironmentVariableIsSet(Name)), FOld(qgetenv(Name))
  {
    qputenv(Name, QFile::encodeName(Value));
  }
  ~EnvScope()
  {
    if (FHad)
      qputenv(FName, FOld);
    else
      qunsetenv(FName);
  }

private:
  const char* FName;
  bool FHad;
  QByteArray FOld;
};

// Runs a python3 script (the fixture writers of other programs); its
// output, or the error text when it failed.
inline bool RunPython(const QString& Script, const QStringList& Args, QString* Output = nullptr)
{
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), Script} + Args);
  if (!p.waitForFinished(30000))
    return false;
  if (Output)
    *Output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The user of the dialogs, scripted: which source the chooser yields,
// whether the data-choice dialog says OK (and with which table and sort),
// the password typed.
class FakeDataSourceUi : public TDataSourceUi
{
public:
  FakeDataSourceUi() { SetDataSourceUi(this); }
  ~FakeDataSourceUi() override { SetDataSourceUi(nullptr); }

  bool SourceOk = true;
  int Kind = dskText;
  QString File;
  QString Link;
  int ChooserCalls = 0;

  bool DataOk = true;
  QString PickTable; // empty: the stored one, else the first
  int PickSort = 0;  // 0: keep the stored sort
  QList<int> PickFormats;
  QString PickCriteria; // empty: keep the stored criteria
  int DataCalls = 0;
  QStringList TablesSeen;

  bool PasswordOk = true;
  QString Password;
  QStringList Prompts;

  QStringList Errors;
  QStringList Warnings;
  QStringList Messages;

  bool ChooseSource(int& K, QString& F, QString& L) override
  {
    ++ChooserCalls;
    if (!SourceOk)
      return false;
    K = Kind;
    F = File;
    L = Link;
    return true;
  }

  bool ChooseData(TChooseDataRequest& R) override
  {
    ++DataCalls;
    TablesSeen = R.Source->Tables();
    if (!PickTable.isEmpty())
      R.Table = PickTable;
    else if (!TablesSeen.contains(R.Table))
      R.Table = TablesSeen.value(0);
    if (PickSort != 0)
      R.SortColumn = PickSort;
    if (!PickCriteria.isEmpty())
      R.Criteria = PickCriteria;
    R.Source->Run(TQuerySpec{R.Table, R.Criteria, R.SortColumn}, *R.DataSet, nullptr);
    const QList<int>& formats = PickFormats.isEmpty() ? R.ColFormats : PickFormats;
    for (int i = 0; i < R.DataSet->FieldCount() && i < formats.size(); ++i)
      R.DataSet->Fields[i].Tag = formats[i];
    return DataOk;
  }

  bool AskPassword(const QString& Prompt, QString& P) override
  {
    Prompts << Prompt;
    P = Password;
    return PasswordOk;
  }

  // The progress display of long reads; none unless the test makes one.
  std::function<std::unique_ptr<TReadProgress>()> MakeProgress;
  int ProgressCalls = 0;

  std::unique_ptr<TReadProgress> Progress() override
  {
    ++ProgressCalls;
    return MakeProgress ? MakeProgress() : nullptr;
  }
  void ShowError(const QString& Text) override { Errors << Text; }
  void ShowWarning(const QString& Text) override { Warnings << Text; }
  void ShowMessage(const QString& Text) override { Messages << Text; }
};

// Values of one column of a data set, as text (null as "<null>").
inline QStringList ColumnTexts(const TDataSet& D, int Field)
{
  QStringList out;
  for (int r = 0; r < D.RecordCount(); ++r) {
    const QVariant& v = D.Cell(r, Field);
    // Date-times as their wall clock, in whatever zone they are kept.
    if (v.typeId() == QMetaType::QDateTime)
      out << v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    else
      out << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
  }
  return out;
}
