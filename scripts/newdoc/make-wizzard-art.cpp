// Writes the design wizard's background pictures (editions/Wizzard/
// Labels|Cover|Inlay/JPG): abstract gradients and shapes drawn with a fixed
// seed, so that building and running it again gives the same pictures.
//   g++ -std=c++20 -fPIC $(pkg-config --cflags Qt6Gui) scripts/newdoc/make-wizzard-art.cpp \
//     -o /tmp/make-wizzard-art $(pkg-config --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make-wizzard-art editions/Wizzard
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

namespace {

void Save(const QImage& I, const QString& Dir, const char* Name)
{
  QDir().mkpath(Dir);
  if (!I.save(Dir + "/" + Name, "JPG", 82))
    std::fprintf(stderr, "cannot write %s\n", Name);
}

QImage Sunrise(int W, int H)
{
  QImage I(W, H, QImage::Format_RGB32);
  QPainter p(&I);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(W / 2.0, H * 0.62, W * 0.75);
  g.setColorAt(0, QColor(255, 236, 140));
  g.setColorAt(0.35, QColor(250, 160, 60));
  g.setColorAt(0.7, QColor(200, 70, 80));
  g.setColorAt(1, QColor(70, 30, 90));
  p.fillRect(I.rect(), g);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 14; ++i) {
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(QPointF(W / 2.0, H * 0.62), W * 0.06 * i, W * 0.06 * i);
  }
  return I;
}

QImage Waves(int W, int H)
{
  QImage I(W, H, QImage::Format_RGB32);
  QPainter p(&I);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, H);
  g.setColorAt(0, QColor(180, 225, 245));
  g.setColorAt(1, QColor(20, 70, 140));
  p.fillRect(I.rect(), g);
  for (int k = 0; k < 9; ++k) {
    QPainterPath path;
    const double y0 = H * (0.2 + 0.09 * k);
    path.moveTo(0, y0);
    for (int x = 0; x <= W; x += 4)
      path.lineTo(x, y0 + std::sin(x * 0.02 + k) * H * 0.03);
    path.lineTo(W, H);
    path.lineTo(0, H);
    path.closeSubpath();
    p.fillPath(path, QColor(10 + 8 * k, 60 + 10 * k, 130 + 8 * k, 60));
  }
  return I;
}

QImage Stars(int W, int H)
{
  QImage I(W, H, QImage::Format_RGB32);
  QPainter p(&I);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, W, H);
  g.setColorAt(0, QColor(10, 15, 50));
  g.setColorAt(1, QColor(50, 20, 80));
  p.fillRect(I.rect(), g);
  QRandomGenerator r(42);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 400; ++i) {
    const double s = r.bounded(1.0) * 3 + 0.5;
    p.setBrush(QColor(255, 255, 220, 120 + r.bounded(135)));
    p.drawEllipse(QPointF(r.bounded(W), r.bounded(H)), s, s);
  }
  return I;
}

QImage Leaves(int W, int H)
{
  QImage I(W, H, QImage::Format_RGB32);
  QPainter p(&I);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(I.rect(), QColor(225, 240, 210));
  QRandomGenerator r(7);
  for (int i = 0; i < 60; ++i) {
    p.save();
    p.translate(r.bounded(W), r.bounded(H));
    p.rotate(r.bounded(360));
    p.setBrush(QColor(40 + r.bounded(60), 110 + r.bounded(90), 40 + r.bounded(40), 170));
    p.setPen(QPen(QColor(30, 80, 30, 120), 2));
    const double s = 20 + r.bounded(50);
    p.drawEllipse(QPointF(0, 0), s, s / 2.6);
    p.restore();
  }
  return I;
}

QImage Stripes(int W, int H)
{
  QImage I(W, H, QImage::Format_RGB32);
  QPainter p(&I);
  const QColor c[] = {QColor(240, 90, 70), QColor(250, 190, 60), QColor(70, 160, 200), QColor(240, 240, 230),
                      QColor(60, 60, 80)};
  for (int x = -H, i = 0; x < W; x += 40, ++i) {
    QPainterPath path;
    path.moveTo(x, 0);
    path.lineTo(x + 40, 0);
    path.lineTo(x + 40 + H, H);
    path.lineTo(x + H, H);
    path.closeSubpath();
    p.fillPath(path, c[i % 5]);
  }
  return I;
}

QImage Fade(int W, int H)
{
  QImage I(W, H, QImage::Format_RGB32);
  QPainter p(&I);
  QLinearGradient g(0, 0, W, 0);
  g.setColorAt(0, QColor(120, 40, 120));
  g.setColorAt(0.5, QColor(230, 120, 150));
  g.setColorAt(1, QColor(250, 220, 170));
  p.fillRect(I.rect(), g);
  return I;
}

QImage Circles(int W, int H)
{
  QImage I(W, H, QImage::Format_RGB32);
  QPainter p(&I);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(I.rect(), QColor(245, 242, 235));
  QRandomGenerator r(3);
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 40; ++i) {
    p.setPen(QPen(QColor(r.bounded(200), 80 + r.bounded(120), 120 + r.bounded(120), 150), 3 + r.bounded(8)));
    const double s = 15 + r.bounded(120);
    p.drawEllipse(QPointF(r.bounded(W), r.bounded(H)), s, s);
  }
  return I;
}

} // namespace

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Wizzard");
  // Rings and cover cards are square, inlay cards 151 x 118 mm.
  Save(Sunrise(600, 600), root + "/Labels/JPG", "Sonnenaufgang.jpg");
  Save(Waves(600, 600), root + "/Labels/JPG", "Wellen.jpg");
  Save(Stars(600, 600), root + "/Labels/JPG", "Sternenhimmel.jpg");
  Save(Leaves(600, 600), root + "/Cover/JPG", "Laub.jpg");
  Save(Stripes(600, 600), root + "/Cover/JPG", "Streifen.jpg");
  Save(Fade(755, 590), root + "/Inlay/JPG", "Verlauf.jpg");
  Save(Circles(755, 590), root + "/Inlay/JPG", "Kreise.jpg");
  return 0;
}
