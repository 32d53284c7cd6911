#include "document/Tracker.h"

void TCustomTracker::SetVisible(bool Value)
{
  if (Value == FVisible)
    return;
  FVisible = Value;
  VisibilityChanged();
}

bool TCustomTracker::TrackMouse(int, int) { return false; }

int TCustomTracker::GetHandleCursor(int, int) { return 0; }
