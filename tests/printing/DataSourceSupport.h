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
