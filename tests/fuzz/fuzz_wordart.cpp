// libFuzzer target for stored outlines: a contour list read from any bytes
// must load or fail with the damaged-data error (leaving the list as it
// was), and what loads must normalise and render through every envelope
// without crashing, hanging or running away with memory. The first byte
// picks the envelope, the next four move its first handle.
#include "core/Exception.h"
#include "core/PolyPolygonData.h"
#include "core/StreamHelp.h"
#include "richtext/KonturList.h"
#include "richtext/RenderMan.h"
#include "richtext/WATransforms.h"

#include <QGuiApplication>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication App(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 5)
    return 0;
  const QStringList names = WATransformNames();
  const QString name = names[Data[0] % names.size()];
  float handle;
  std::memcpy(&handle, Data + 1, 4);

  TKonturList list;
  list.Add().LineTo(1, 1);
  TMemoryStream in(QByteArray(reinterpret_cast<const char*>(Data + 5), qsizetype(Size - 5)));
  try {
    list.LoadFromStream(in);
  } catch (const Exception&) {
    // Left as it was.
    if (list.GetCount() != 1 || list.GetKontur(0).GetCount() != 1)
      abort();
    return 0;
  }
  // What was read writes back to the same bytes.
  TMemoryStream out;
  list.SaveToStream(out);
  if (out.Bytes() != in.Bytes().left(in.pos()))
    abort();

  list.Normalize();
  auto t = WATransformFactory().CreateTransform(name);
  if (t->HotTrackData.HandleCount > 0 && std::isfinite(handle)) {
    THotTrackHandle h = t->HotTrackData.Handles[0];
    h.XValue = h.XMin + (h.XMax - h.XMin) * (std::fabs(std::fmod(handle, 1.0f)));
    h.YValue = h.YMin + (h.YMax - h.YMin) * (std::fabs(std::fmod(handle * 7, 1.0f)));
    t->SetHandle(0, h);
  }
  TRenderMan r;
  r.CenterX = 300;
  r.CenterY = 200;
  r.Width = 500;
  r.Height = 250;
  r.Angle = float(Data[0]);
  TPolyPolygonData poly;
  r.Render(list, poly, t.get());
  TRect b;
  poly.GetBounds(b);
  poly.HitTest(300, 200, false, 3);
  return 0;
}
