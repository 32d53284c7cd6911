#include "specials/RecordSource.h"

bool IsBarcodeFieldKind(TRecordFieldKind Kind)
{
  switch (Kind) {
  case TRecordFieldKind::String:
  case TRecordFieldKind::SmallInt:
  case TRecordFieldKind::Integer:
  case TRecordFieldKind::Word:
  case TRecordFieldKind::Float:
  case TRecordFieldKind::Currency:
  case TRecordFieldKind::BCD:
  case TRecordFieldKind::AutoInc:
  case TRecordFieldKind::Memo:
  case TRecordFieldKind::FixedChar:
  case TRecordFieldKind::WideString:
  case TRecordFieldKind::LargeInt: return true;
  default: return false;
  }
}
