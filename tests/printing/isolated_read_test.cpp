// A file source's reader run in a child process: its data set (names,
// types, values of every kind, the incomplete mark), its Exception and its
// progress come back as if it had run here.
#include "printing/IsolatedRead.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

namespace printing_isolated_read_test_cases {

using namespace datasource;

namespace {

class Recorder : public TReadProgress
{
public:
  QList<qint64> Done;
  bool Step(qint64 D, qint64) override
  {
    Done.append(D);
    return true;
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
      for (std::vector<QVariant> R : Rows)
        Out.AppendRow(R);
      Out.Incomplete = true;
      P->Step(1, 2);
      P->Step(2, 2);
    },
    D, &Progress);
  ASSERT_EQ(D.FieldCount(), 7);
  EXPECT_EQ(D.Fields[1].Name, QStringLiteral("Anzahl"));
  EXPECT_EQ(D.Fields[5].DataType, TFieldType::Time);
  EXPECT_EQ(D.Fields[6].Tag, 7);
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

} // namespace printing_isolated_read_test_cases
