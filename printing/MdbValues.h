#pragma once

#include "printing/DataSet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <optional>

// Values of Access databases from their bytes, where the database library's
// text of them is not what Access shows.
namespace datasource {

// An Access date: days since 30.12.1899, read to the nearest second as
// Access shows it; a value of the day 0 is its time of day alone. A number
// outside Access's days (1.1.100 to 31.12.9999) stays the number it is.
QVariant AccessDate(double Days);
// A Single as the shortest text that reads back as the same Single (0.15,
// not the 0.150000006 of its double).
QVariant AccessSingle(float F);
// Text as Access 2000 and later store it: UTF-16 little-endian, or, after
// the marker FF FE, one byte a character with a 0 byte switching to two
// bytes a character and back ("Unicode compression").
QString AccessText(QByteArrayView Bytes);

// A number among the properties of Column in a table's property block (the
// catalogue's "LvProp": its format's mark "MR2" or "KKD", then blocks, each
// its length (4 bytes, itself counted) and its kind (2 bytes): kind 0x80
// the names that properties refer to, each its length (2 bytes) and its
// characters; kinds 0, 1 and 2 the properties of the table, of a column and
// of an index, after a length (4 bytes) and the name of what they belong
// to (its length, 2 bytes, and its characters), each property its length
// (2 bytes, itself counted), a flag byte, its type, the number of its name
// and the length of its value (2 bytes each), then its value). Nothing
// where the block does not hold it whole, or holds no whole number there.
std::optional<qint64> AccessColumnProperty(QByteArrayView Block, const QString& Column, const QString& Property);

// Access 2010 and later keep the last result of a calculated column in each
// row, in the kind the column's property "ResultType" names (a column type
// code), whatever the kind its descriptor gives.
namespace calculated {

// The flags of a calculated column in the second flag byte of its
// descriptor.
constexpr int ExtFlags = 0xC0;

// The field a result type gives; Other for a kind that is not read.
TFieldType FieldType(int ResultType);

// The stored result without its wrapper: 16 bytes that Access keeps for
// itself, the result's length (4 bytes), the result, 3 bytes more. Nothing
// when the length passes the bytes there are.
std::optional<QByteArray> Unwrapped(QByteArrayView Stored);

// The value of an unwrapped result of ResultType (not a memo's, which is a
// long value: its unwrapped bytes are text). Null for an empty result;
// nothing when the bytes are no value of that kind (too few, a Decimal of
// a scale no Access number has).
std::optional<QVariant> Value(QByteArrayView Result, int ResultType);

} // namespace calculated

} // namespace datasource
