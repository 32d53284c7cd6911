#pragma once

#include "richtext/RTFMergeSource.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <cstdint>

// One display format of data fields: its kind and the name shown in the
// column-format list.
struct TColFormat
{
  uint8_t Kind; // 1 standard, 2 number, 3 text
  QString Name;
};

// A field of the current record as the formatter sees it: the value as the
// data set holds it, the format id kept in the field's tag, the format its
// spreadsheet shows its numbers in (TDataField::SheetFormat) and whether the
// field is a number field.
struct TDBFieldValue
{
  QVariant Value;
  int Tag = 0;
  QString SheetFormat = QString();
  // A number format is applied to number fields only: a column of codes
  // ("0815") that a format chosen for another column lands on prints its
  // codes, not "815,00".
  bool NumberField = true;
};

// The table of column formats and the formatting of field values under the
// user's locale. One instance for the program (GetDBValueFormatter).
class TDBValueFormatter
{
public:
  static constexpr int FormatCount = 14;
  enum : uint8_t { fkStandard = 1, fkNumber = 2, fkText = 3 };

  // The format of Id; ids outside the table count as the standard format.
  const TColFormat& Format(int Id) const;

  // The value as display text under the format whose id is Field.Tag. An
  // empty value (null) is empty under every format. A number format on a
  // value that is no number (a text, a date) or on a field that is no number
  // field is not applied: the value shows as its plain text. Yes/no shows
  // the same under every format.
  void FormatField(const TDBFieldValue& Field, QString& S) const;
  QString FormatField(const TDBFieldValue& Field) const
  {
    QString S;
    FormatField(Field, S);
    return S;
  }

  // The name of a format as the list shows it: the number formats with the
  // user's separators ("1.000,00" in German, "1,000.00" in English).
  QString DisplayName(int Id) const;
  // The formats a field of Kind may take, in id order, as (name, id): the
  // standard format and those of that kind.
  void FillList(QList<QPair<QString, int>>& Strings, int Kind) const;

  // The field text "as the data set gives it" for the standard format:
  // yes/no as "True" and "False", NaN and the infinities as "NaN",
  // "Infinity" and "-Infinity", a date-time at midnight as its date, a time
  // with hours, minutes and seconds.
  static QString FieldText(const QVariant& Value);
  // The same, a number as its spreadsheet's format shows it ("01067").
  static QString FieldText(const QVariant& Value, const QString& SheetFormat);
};

TDBValueFormatter& GetDBValueFormatter();

// The current record as rich text merges it: named fields (looked up without
// regard to case) formatted through GetDBValueFormatter.
class TDBRecordValues : public TRTFMergeSource
{
public:
  bool Open = false;
  QList<QPair<QString, TDBFieldValue>> Fields;

  bool IsOpen() const override { return Open; }
  bool FieldText(const QString& Name, QString& Text) const override;
  bool FieldValue(const QString& Name, QString& Text) const override;
};
