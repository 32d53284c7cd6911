// A file source's reader run in a child process: its data set (names,
// types, formats, values of every kind, the incomplete mark, the columns
// and warnings it names), its Exception and its progress come back as if
// it had run here.
#include "printing/IsolatedRead.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace printing_isolated_read_test_cases {

using namespace datasource;

namespace {

class Recorder : public TReadProgress
{
public:
  QList<qint64> Done;
  QList<qint64> Totals;
  // Answers "cancel" at this step (from 1); 0 never.
  int CancelAt = 0;
  bool Step(qint64 D, qint64 T) override
  {
    Done.append(D);
    Totals.append(T);
    return CancelAt == 0 || Done.size() < CancelAt;
  }
};

} // namespace

TEST(IsolatedRead, TheReadersDataSetErrorAndProgressComeBack)
{
  const std::vector<QVariant> Rows[] = {
    {QStringLiteral("M\u00fcller"), qint64(3), 12.5, QDate(2004, 12, 24),
     QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QTime(12, 30), true},
    {QVariant(), qint64(-1), QVariant(), QVariant(), QVariant(), QVariant(), false},
  };
  Recorder Progress;
  TDataSet D;
  ReadIsolated(
    QStringLiteral("k.xls"),
    [&](TDataSet& Out, TReadProgress* P) {
      Out.Fields = {
        {QStringLiteral("Name"), TFieldType::String, 0},   {QStringLiteral("Anzahl"), TFieldType::Integer, 0},
        {QStringLiteral("Betrag"), TFieldType::Float, 0},  {QStringLiteral("Datum"), TFieldType::Date, 0},
        {QStringLiteral("Zeit"), TFieldType::DateTime, 0}, {QStringLiteral("Uhr"), TFieldType::Time, 0},
        {QStringLiteral("Aktiv"), TFieldType::Boolean, 7}};
      Out.Fields[2].Decimals = 2;
      Out.Fields[2].SheetFormat = QStringLiteral("0.0%");
      Out.Fields[3].SourcePosition = 5;
      for (std::vector<QVariant> R : Rows)
        Out.AppendRow(R);
      Out.Incomplete = true;
      Out.UnreadColumns = QStringList{QStringLiteral("Bild (OLE)")};
      Out.Warnings = QStringList{QStringLiteral("Die Memodatei fehlt.")};
      P->Step(1, 2);
      P->Step(2, 2);
    },
    D, &Progress);
  ASSERT_EQ(D.FieldCount(), 7);
  EXPECT_EQ(D.Fields[1].Name, QStringLiteral("Anzahl"));
  EXPECT_EQ(D.Fields[5].DataType, TFieldType::Time);
  EXPECT_EQ(D.Fields[6].Tag, 7);
  EXPECT_EQ(D.Fields[2].Decimals, 2);
  EXPECT_EQ(D.Fields[2].SheetFormat, QStringLiteral("0.0%"));
  EXPECT_EQ(D.Fields[3].SourcePosition, 5);
  EXPECT_EQ(D.UnreadColumns, QStringList{QStringLiteral("Bild (OLE)")});
  EXPECT_EQ(D.Warnings, QStringList{QStringLiteral("Die Memodatei fehlt.")});
  ASSERT_EQ(D.RecordCount(), 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 7; ++c)
      EXPECT_EQ(D.Cell(r, c), Rows[r][size_t(c)]) << r << "," << c;
  EXPECT_TRUE(D.Incomplete);
  EXPECT_TRUE(Progress.Done.contains(1) && Progress.Done.contains(2));

  try {
    ReadIsolated(
      QStringLiteral("k.xls"),
      [](TDataSet&, TReadProgress*) { throw Exception(QStringLiteral("Spalte fehlt")); }, D, nullptr);
    FAIL() << "read";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Spalte fehlt"));
  }
  EXPECT_EQ(ListIsolated(QStringLiteral("k.xls"),
                         [] {
                           return QStringList{"Kunden$", "Leer$"};
                         }),
            QStringList({"Kunden$", "Leer$"}));
}

// A listing whose child never answers: its progress display is asked while
// the child works (without a total, the listing tells none), and cancelling
// there ends the child and raises EAbort. Unwatched, the child is given up
// at the listing's limit and the file counts as damaged.
TEST(IsolatedRead, ARunawayListingIsShownAndEndsOnCancel)
{
  const auto Runaway = []() -> QStringList {
    for (;;)
      QThread::msleep(10);
  };
  Recorder Progress;
  Progress.CancelAt = 3;
  EXPECT_THROW(ListIsolated(QStringLiteral("k.xls"), Runaway, &Progress), EAbort);
  EXPECT_EQ(Progress.Done.size(), 3);
  EXPECT_EQ(Progress.Totals, QList<qint64>({0, 0, 0}));

  const TChildLimits Limits = ChildLimits();
  SetChildLimits({Limits.Memory, 1, 1});
  try {
    ListIsolated(QStringLiteral("k.xls"), Runaway);
    ADD_FAILURE() << "listed";
  } catch (const EAbort&) {
    ADD_FAILURE() << "no one cancelled";
  } catch (const Exception& E) {
    EXPECT_FALSE(E.Message().isEmpty());
  }
  // Watched, the limit still holds: a display nobody answers does not keep
  // a runaway child alive for ever.
  Recorder Patient;
  try {
    ListIsolated(QStringLiteral("k.xls"), Runaway, &Patient);
    ADD_FAILURE() << "listed";
  } catch (const EAbort&) {
    ADD_FAILURE() << "no one cancelled";
  } catch (const Exception& E) {
    EXPECT_FALSE(E.Message().isEmpty());
  }
  EXPECT_FALSE(Patient.Done.isEmpty());
  SetChildLimits(Limits);
}

// What a reader's library writes to stdout and stderr (mdbtools: a hex dump
// of each property block it cannot read, a warning for each cell) stays in
// the child: the program's own output gets none of it, whether the reader
// lists or reads.
TEST(IsolatedRead, WhatAReadersLibraryWritesStaysInTheChild)
{
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QByteArray Out = QFile::encodeName(Dir.filePath(QStringLiteral("out"))),
                   Err = QFile::encodeName(Dir.filePath(QStringLiteral("err")));
  const auto Chatty = [] {
    const char Dump[] = "0000  4d 52 32 00 ff ff\n";
    (void)!::write(STDOUT_FILENO, Dump, sizeof Dump - 1);
    (void)!::write(STDERR_FILENO, "Unrecognized format.\n", 21);
    std::fputs(Dump, stdout);
    std::fflush(stdout);
  };
  std::fflush(stdout);
  std::fflush(stderr);
  const int SavedOut = ::dup(STDOUT_FILENO), SavedErr = ::dup(STDERR_FILENO);
  const int ToOut = ::open(Out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
            ToErr = ::open(Err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_TRUE(SavedOut >= 0 && SavedErr >= 0 && ToOut >= 0 && ToErr >= 0);
  ::dup2(ToOut, STDOUT_FILENO);
  ::dup2(ToErr, STDERR_FILENO);
  QStringList Listed;
  TDataSet D;
  try {
    Listed = ListIsolated(QStringLiteral("k.mdb"), [&] {
      Chatty();
      return QStringList{QStringLiteral("Kunden")};
    });
    ReadIsolated(
      QStringLiteral("k.mdb"),
      [&](TDataSet& Set, TReadProgress*) {
        Chatty();
        Set.Fields = {{QStringLiteral("Name"), TFieldType::String, 0}};
      },
      D, nullptr);
  } catch (const Exception& E) {
    ADD_FAILURE() << E.Message().toStdString();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(SavedOut, STDOUT_FILENO);
  ::dup2(SavedErr, STDERR_FILENO);
  for (const int Fd : {SavedOut, SavedErr, ToOut, ToErr})
    ::close(Fd);
  EXPECT_EQ(Listed, QStringList{QStringLiteral("Kunden")});
  EXPECT_EQ(D.FieldCount(), 1);
  EXPECT_EQ(QFileInfo(QFile::decodeName(Out)).size(), 0);
  EXPECT_EQ(QFileInfo(QFile::decodeName(Err)).size(), 0);
}

// A reader's library that cannot be opened, or that lacks a function, is
// told in the user's language on both lines of the message.
TEST(IsolatedRead, AReaderLibraryThatFailsIsToldInTheUsersLanguage)
{
  ResetLocalizer();
  Localizer().SetLanguage(2);
  struct TNoLibrary
  {
    void (*F)();
  };
  struct TNoFunction
  {
    void (*F)();
  };
  const auto Message = [](auto Load) {
    try {
      Load();
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  };
  const QString NoLibrary = Message([] {
    ReaderLibrary<TNoLibrary>(QStringLiteral("Liste.xls"), [] {
      static platform::SharedLibrary L{"libquira-no-such-library.so.9"};
      TNoLibrary F;
      L.Resolve(F.F, "quira_open");
      return F;
    });
  });
  const QString NoFunction = Message([] {
    ReaderLibrary<TNoFunction>(QStringLiteral("Liste.mdb"), [] {
      static platform::SharedLibrary L{"libm.so.6"};
      TNoFunction F;
      L.Resolve(F.F, "quira_no_such_function");
      return F;
    });
  });
  Localizer().SetLanguage(0);
  EXPECT_TRUE(NoLibrary.startsWith(QStringLiteral("Le fichier Liste.xls n'a pas pu être chargé.\r\n\r\n"
                                                  "La bibliothèque libquira-no-such-library.so.9 n'a pas pu "
                                                  "être chargée : ")))
    << NoLibrary.toStdString();
  EXPECT_EQ(NoFunction, QStringLiteral("Le fichier Liste.mdb n'a pas pu être chargé.\r\n\r\n"
                                       "La bibliothèque libm.so.6 ne contient pas la fonction "
                                       "quira_no_such_function."));
  for (const QString& M : {NoLibrary, NoFunction})
    EXPECT_FALSE(M.contains(QStringLiteral("The library"))) << M.toStdString();
}

} // namespace printing_isolated_read_test_cases
