#pragma once

// A paint device that keeps the texts drawn on it, each with the point where
// it starts: what a list row shows, word for word, whatever the fonts.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QTextItem>

#include <climits>

#include <utility>
#include <vector>

class TextRecorder : public QPaintDevice
{
public:
  explicit TextRecorder(QSize Size = {1000, 100}) : FSize(Size) {}
  QPaintEngine* paintEngine() const override { return &FEngine; }
  // The texts drawn since the last Clear, in order.
  const std::vector<std::pair<QPointF, QString>>& Texts() const { return FEngine.Texts; }
  // The texts that start at X or right of it, joined.
  QString TextFrom(qreal X) const
  {
    QString S;
    for (const auto& [At, Text] : FEngine.Texts)
      if (At.x() >= X)
        S += Text;
    return S;
  }
  void Clear() { FEngine.Texts.clear(); }

protected:
  int metric(PaintDeviceMetric Metric) const override
  {
    switch (Metric) {
    case PdmWidth: return FSize.width();
    case PdmHeight: return FSize.height();
    case PdmWidthMM: return FSize.width() * 254 / 960;
    case PdmHeightMM: return FSize.height() * 254 / 960;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDepth: return 32;
    case PdmNumColors: return INT_MAX;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
  }

private:
  class Engine : public QPaintEngine
  {
  public:
    Engine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // Everything but text draws nothing.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF& At, const QTextItem& Item) override
    {
      Texts.emplace_back(At, Item.text());
    }
    Type type() const override { return User; }
    std::vector<std::pair<QPointF, QString>> Texts;
  };
  QSize FSize;
  mutable Engine FEngine;
};
