#pragma once

#include "platform/Canvas.h"

#include <QStringList>

#include <vector>

// A canvas that draws nothing and writes down every call with its integer
// arguments, for tests. Before a drawing call it also notes the pen, brush
// and font, ahead of that call, when they changed since it last noted them:
//   Pen(color, width, style) Brush(color, style) Font(height, escapement, style) "name"
// Text measures come from the font service, so they match the real canvases.
namespace platform {

struct CanvasCall
{
  QString Name;
  std::vector<int> Args;
  QString Text;
  // "Name(a,b,c)" or "Name(a,b,"text")".
  QString ToString() const;
  friend bool operator==(const CanvasCall&, const CanvasCall&) = default;
};

class RecordingCanvas : public Canvas
{
public:
  explicit RecordingCanvas(int Technology = DT_RASDISPLAY, int DpiX = 96, int DpiY = 96, int Width = 1000,
                           int Height = 1000);

  int GetDeviceCaps(int Index) const override;
  void SetDeviceCap(int Index, int Value);

  const std::vector<CanvasCall>& Calls() const { return FCalls; }
  // The calls as strings, one per call.
  QStringList Lines() const;
  // Only the calls of that name.
  std::vector<CanvasCall> CallsNamed(const QString& Name) const;
  void Clear();

protected:
  void Log(const char* Name, std::initializer_list<int> Args, const QString& Text) override;
  void LogPoints(const char* Name, std::span<const TPoint> Points, std::span<const int> Counts) override;
  void BeforeDraw() override;

private:
  std::vector<CanvasCall> FCalls;
  size_t FLastCall = 0; // index of the call being drawn
  std::vector<std::pair<int, int>> FCaps;
  Pen FLoggedPen;
  Brush FLoggedBrush;
  FontData FLoggedFont;
  bool FPenLogged = false;
  bool FBrushLogged = false;
  bool FFontLogged = false;
};

} // namespace platform
