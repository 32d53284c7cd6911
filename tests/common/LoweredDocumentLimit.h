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

// What a document may hold in figures lowered to Figures while it lives.
class LoweredFigureLimit
{
public:
  explicit LoweredFigureLimit(qint64 Figures) { SetDocumentFigureLimit(Figures); }
  ~LoweredFigureLimit() { SetDocumentFigureLimit(0); }
  LoweredFigureLimit(const LoweredFigureLimit&) = delete;
  LoweredFigureLimit& operator=(const LoweredFigureLimit&) = delete;
  void Set(qint64 Figures) { SetDocumentFigureLimit(Figures); }
};
