/*
 * Keeps a rectangular grid of byte strings as a vector of rows, each holding FColCount cells, with
 * both counts stored beside the vectors. Each operation checks its index before touching anything
 * and throws Exception naming the operation, so a failed call leaves the grid unchanged.
 * SetColCount and SetRowCount resize only through insert and delete calls at the end, so all rows
 * keep the same length.
 */
#include "richtext/2dStringArray.h"

#include "core/Exception.h"

namespace {

[[noreturn]] void OutOfRange(const char* Operation)
{
  // The message starts with the operation name, e.g. "DeleteRow: …".
  throw Exception(QString::fromLatin1(Operation) +
                  QStringLiteral(": index außerhalb des zulässigen Bereichs"));
}

} // namespace

void T2dStringArray::CheckCell(int32_t Col, int32_t Row, const char* Operation) const
{
  if (Col < 0 || Col >= FColCount || Row < 0 || Row >= FRowCount)
    OutOfRange(Operation);
}

const QByteArray& T2dStringArray::GetCell(int32_t Col, int32_t Row) const
{
  CheckCell(Col, Row, "GetCell");
  return FRows[size_t(Row)][size_t(Col)];
}

void T2dStringArray::SetCell(int32_t Col, int32_t Row, const QByteArray& Text)
{
  CheckCell(Col, Row, "SetCell");
  FRows[size_t(Row)][size_t(Col)] = Text;
}

void T2dStringArray::InsertCol(int32_t Index)
{
  // Index may equal the count, which appends: with 3 columns, 3 is valid and 4 throws.
  if (Index < 0 || Index > FColCount)
    OutOfRange("InsertCol");
  // With no rows, only the count grows, and rows inserted later get the new width.
  for (auto& R : FRows)
    R.insert(R.begin() + Index, QByteArray());
  ++FColCount;
}

void T2dStringArray::InsertRow(int32_t Index)
{
  if (Index < 0 || Index > FRowCount)
    OutOfRange("InsertRow");
  FRows.insert(FRows.begin() + Index, std::vector<QByteArray>(size_t(FColCount)));
  ++FRowCount;
}

void T2dStringArray::DeleteCol(int32_t Index)
{
  if (Index < 0 || Index >= FColCount)
    OutOfRange("DeleteCol");
  for (auto& R : FRows)
    R.erase(R.begin() + Index);
  --FColCount;
}

void T2dStringArray::DeleteRow(int32_t Index)
{
  if (Index < 0 || Index >= FRowCount)
    OutOfRange("DeleteRow");
  FRows.erase(FRows.begin() + Index);
  --FRowCount;
}

void T2dStringArray::SetColCount(int32_t N)
{
  // Negative counts clamp to 0, which empties that dimension.
  if (N < 0)
    N = 0;
  // Removes from the end: going from 5 columns to 3 deletes column 4, then column 3.
  while (N < FColCount)
    DeleteCol(FColCount - 1);
  while (FColCount < N)
    InsertCol(FColCount);
}

void T2dStringArray::SetRowCount(int32_t N)
{
  if (N < 0)
    N = 0;
  while (N < FRowCount)
    DeleteRow(FRowCount - 1);
  while (FRowCount < N)
    InsertRow(FRowCount);
}
