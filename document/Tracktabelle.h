#pragma once

#include "document/EinzelEtikettHost.h"
#include "document/FontBoxFigure.h"

#include <memory>

class TVXTrackTabelleData;

// The track list of an audio CD on the label: numbered titles with their
// playing times, ruled with the figure's pen over its fill, turned with the
// figure. The margins are kept and saved but not used.
class TTracktabelle : public TFontBoxFigure, public TPropertiesEditable
{
public:
  explicit TTracktabelle(TDocumentContext* Child);
  ~TTracktabelle() override;

  void Invalidate() override;
  void Paint() override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;

  // Fill and table on Canvas.
  void DrawTable(TScaleCanvas& Canvas);
  // The track-table dialog on the list; true on OK.
  bool EditProperties() override;

  TVXTrackTabelleData& Tracks() const { return *FTracks; }

protected:
  void DrawContent(TScaleCanvas& Canvas) override { DrawTable(Canvas); }

private:
  std::unique_ptr<TVXTrackTabelleData> FTracks;
};
