#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

class TScaleCanvas;

// The track list of a CD track table: one title and one playing time per
// track, and whether the number and time columns are drawn. Drawn as a
// ruled table into a turned box in millimetres.
class TVXTrackTabelleData
{
public:
  TVXTrackTabelleData();

  void Clear();
  void Assign(const TVXTrackTabelleData& Source);
  void AddTrack(const QString& Title, const QString& Duration);
  // Index out of range raises Exception.
  QString GetTitle(int Index) const;
  QString GetDuration(int Index) const;
  int GetCount() const { return int(Titles.size()); }
  bool ShowNumbers() const { return FShowNumbers; }
  bool ShowDurations() const { return FShowDurations; }
  void SetShowNumbers(bool Value) { FShowNumbers = Value; }
  void SetShowDurations(bool Value) { FShowDurations = Value; }

  // The untagged stream: numbers flag, durations flag, 4-byte count, then
  // title and duration of each track as 8-bit strings. A stream that ends
  // early or announces more tracks than it can hold raises Exception.
  void LoadFromStream(QIODevice& Stream);
  void SaveToStream(QIODevice& Stream) const;

  // The table into the box of that centre and size (mm), turned by Angle
  // (degrees) about its centre, in the canvas's current font and pen.
  void Draw(TScaleCanvas& Canvas, float CenterX, float CenterY, float Width, float Height, float Angle) const;

  friend bool operator==(const TVXTrackTabelleData&, const TVXTrackTabelleData&) = default;

private:
  QStringList Titles;
  QStringList Durations;
  bool FShowNumbers = true;
  bool FShowDurations = true;
};
