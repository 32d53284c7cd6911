#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// A rectangular array of 8-bit strings (the RTF of table cells), one list
// of ColCount strings per row.
class T2dStringArray
{
public:
  T2dStringArray() = default;

  int32_t ColCount() const { return FColCount; }
  int32_t RowCount() const { return FRowCount; }

  // Indices outside the array raise Exception.
  const QByteArray& GetCell(int32_t Col, int32_t Row) const;
  void SetCell(int32_t Col, int32_t Row, const QByteArray& Text);
  // Index 0 .. ColCount (RowCount); outside raises and changes nothing.
  void InsertCol(int32_t Index);
  void InsertRow(int32_t Index);
  // Index outside the array raises with the fixed message and changes
  // nothing.
  void DeleteCol(int32_t Index);
  void DeleteRow(int32_t Index);
  void SetColCount(int32_t N);
  void SetRowCount(int32_t N);

private:
  void CheckCell(int32_t Col, int32_t Row, const char* Operation) const;

  std::vector<std::vector<QByteArray>> FRows;
  int32_t FColCount = 0;
  int32_t FRowCount = 0;
};
