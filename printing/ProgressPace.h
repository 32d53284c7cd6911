#pragma once

#include "printing/DataSources.h"

#include <QElapsedTimer>

// Asks a read's progress display at once and then every few hundredths of
// a second: often enough to keep its window alive and its Cancel quick,
// seldom enough to cost the read nothing.
class TProgressPace
{
public:
  explicit TProgressPace(TReadProgress* Progress) : FProgress(Progress) {}
  // False once the user cancelled.
  bool GoOn(qint64 Done)
  {
    if (!FProgress || FCancelled)
      return !FCancelled;
    if (FAsked.isValid() && FAsked.elapsed() < IntervalMs)
      return true;
    FAsked.start();
    FCancelled = !FProgress->Step(Done, -1);
    return !FCancelled;
  }
  bool Cancelled() const { return FCancelled; }

private:
  static constexpr qint64 IntervalMs = 40;
  TReadProgress* FProgress;
  QElapsedTimer FAsked;
  bool FCancelled = false;
};
