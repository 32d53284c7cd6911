// libFuzzer target for text layout files: any bytes read as a layout must
// give a bounded group whose elements build rich text the drawers take or
// refuse with an Exception, and paint scaled into a small bitmap without
// crashing, hanging or running away with memory.
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "newdoc/WizzardGroup.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication App(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  QBuffer b(&bytes);
  b.open(QIODevice::ReadOnly);
  TWizzardLayoutIni ini;
  if (!ini.LoadFromStream(b))
    return 0;
  TWizzardGroup g;
  g.LoadFromIni(ini);
  if (g.Elements.size() > size_t(TWizzardGroup::MaxFigures) || !(g.Width > 0) || !(g.Height > 0))
    abort();
  TWizzardTemplateTexts texts;
  texts.Values = {QStringLiteral("Name=Anna {Ort}"), QStringLiteral("Ort=Lindau"),
                  QStringLiteral("x={x}{x}")};
  g.ApplyTexts(texts);
  static TBmpScaleCanvas* canvas = [] {
    auto* c = new TBmpScaleCanvas;
    c->SetSize(120, 120);
    c->SetPixelsPerMMX(1);
    c->SetPixelsPerMMY(1);
    return c;
  }();
  for (auto& e : g.Elements)
    if (auto* t = dynamic_cast<TWizzardText*>(e.get()))
      if (t->Lines.size() > TWizzardText::MaxLines)
        abort();
  g.PaintScaled(*canvas, 117, 117);
  return 0;
}
