#pragma once

#include <QString>

// Centres of the CD rings of sheets that carry two or three of them, in
// design millimetres. Ring 2 is missing (Present false) on two-ring sheets.
struct TRingLayout
{
  const char* Code;
  int Rings;
  double X[3];
  double Y[3];
  // The same sheet shown turned (null when it cannot be).
  const TRingLayout* Turned;
};

// The layout of an article code; null for sheets without rings. Turned
// picks the turned row where there is one.
const TRingLayout* FindRingLayout(const QString& Code, bool Turned);
// Whether ring Ring (1..3) exists in the layout.
bool HasRing(const TRingLayout& L, int Ring);
// The article whose context menu offers centring on the label.
bool CentresOnLabel(const QString& Code);
