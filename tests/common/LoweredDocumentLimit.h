#pragma once

#include "core/FileUtils.h"

// What a document may hold lowered to Bytes while it lives, so that a test
// meets the bound with a few megabytes.
class LoweredDocumentLimit
{
public:
  explicit LoweredDocumentLimit(qint64 Bytes) { SetDocumentLimit(Bytes); }
  ~LoweredDocumentLimit() { SetDocumentLimit(0); }
  LoweredDocumentLimit(const LoweredDocumentLimit&) = delete;
  LoweredDocumentLimit& operator=(const LoweredDocumentLimit&) = delete;
  void Set(qint64 Bytes) { SetDocumentLimit(Bytes); }
};
