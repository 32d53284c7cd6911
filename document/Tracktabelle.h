#pragma once

#include "document/PayloadFigure.h"

class TVXTrackTabelleData;

// The track list of an audio CD on the label: numbered titles with their
// playing times, ruled with the figure's pen over its fill, turned with the
// figure. The margins are kept and saved but not used.
class TTracktabelle : public TPayloadFigure<TTracktabelle, TVXTrackTabelleData>
{
public:
  explicit TTracktabelle(TDocumentContext* Child);
  ~TTracktabelle() override;

  QString ClassName() const override { return QStringLiteral("TTracktabelle"); }

  void Invalidate() override;

  // Fill and table on Canvas.
  void DrawTable(TScaleCanvas& Canvas);
  // The track-table dialog on the list; true on OK.
  bool EditProperties() override;

  TVXTrackTabelleData& Tracks() const { return Data(); }

  static constexpr uint8_t FileCode = 22;

protected:
  void DrawContent(TScaleCanvas& Canvas) override { DrawTable(Canvas); }
  bool ShowsScreenGuide() const override;
};
