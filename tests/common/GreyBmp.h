#pragma once

#include <QByteArray>

// An 8-bit grey BMP of W x H pixels, written out by hand: a file of
// 1078 + W x H bytes (W a multiple of 4), its rows of Shade.
inline QByteArray GreyBmp(int W, int H, uchar Shade)
{
  QByteArray B;
  const auto Put16 = [&](int V) { B.append(char(V & 0xFF)).append(char((V >> 8) & 0xFF)); };
  const auto Put32 = [&](qint64 V) {
    for (int i = 0; i < 4; ++i)
      B.append(char((V >> (8 * i)) & 0xFF));
  };
  const qint64 Pixels = qint64(W) * H;
  B.reserve(1078 + Pixels);
  B.append("BM");
  Put32(1078 + Pixels);
  Put32(0);
  Put32(1078);
  Put32(40);
  Put32(W);
  Put32(H);
  Put16(1);
  Put16(8);
  Put32(0);
  Put32(Pixels);
  Put32(2835);
  Put32(2835);
  Put32(256);
  Put32(0);
  for (int i = 0; i < 256; ++i)
    Put32(i << 16 | i << 8 | i);
  B.append(QByteArray(Pixels, char(Shade)));
  return B;
}

// The same with grey noise (Seed picks it): no picture format packs it, so
// any form of it takes about its pixels.
inline QByteArray NoisyGreyBmp(int W, int H, quint32 Seed)
{
  QByteArray B = GreyBmp(W, H, 0);
  quint32 X = Seed * 2654435761u + 1;
  for (qsizetype i = 1078; i < B.size(); ++i) {
    X ^= X << 13;
    X ^= X >> 17;
    X ^= X << 5;
    B[i] = char(X & 0xFF);
  }
  return B;
}
