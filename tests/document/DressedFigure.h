#pragma once

// A figure of any registered kind with what a user gives a new one before
// it shows anything (a text its words, a symbol its glyph, a WordArt its
// line, a barcode its code), at a size of its kind: for tests and
// benchmarks that go through every kind the program registers. Kinds not
// named here are taken as their class makes them.

#include "core/FillData.h"
#include "core/ZRTRotate90DIB.h"
#include "document/AutoForm.h"
#include "document/Barcode.h"
#include "document/Bild32.h"
#include "document/CharSymbol.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "document/RotateRTFText.h"
#include "document/RotateText.h"
#include "document/Text.h"
#include "document/Wordart.h"
#include "document/Zaehlerfeld.h"
#include "richtext/PixelWordart.h"
#include "richtext/TTFConverter.h"
#include "specials/VXBarcode.h"

#include <QBuffer>
#include <QImage>
#include <QString>

inline QString DressedLetters(int Count)
{
  QString S;
  for (int i = 0; i < Count; ++i)
    S += QChar(u'A' + i % 26);
  return S;
}

// A 64 x 64 picture of its own for each I: colours and a stripe from I,
// as a PNG file's bytes.
inline QByteArray DressedPictureFile(int I)
{
  QImage Img(64, 64, QImage::Format_RGB32);
  Img.fill(QColor::fromRgb(I & 0xFF, (I >> 8) & 0xFF, 0x40 ^ ((I >> 16) & 0xFF)));
  for (int x = 0; x < 64; ++x)
    Img.setPixel(x, (I + x) % 64, qRgb(255, 255, 255));
  QByteArray Bytes;
  QBuffer B(&Bytes);
  B.open(QIODevice::WriteOnly);
  Img.save(&B, "PNG");
  return Bytes;
}

// Gives F its content (a picture the I-th picture) and sets W x H (mm),
// the size for a figure of its kind.
inline void DressFigure(TFigure& F, double& W, double& H, int I = 0)
{
  W = 10;
  H = 6;
  if (auto* T = dynamic_cast<TText*>(&F)) {
    T->Text = QStringLiteral("Artikel 0815");
    W = 20;
  } else if (auto* R = dynamic_cast<TRotateText*>(&F)) {
    R->Text = DressedLetters(20);
    W = H = 20;
  } else if (auto* A = dynamic_cast<TRotateRTFText*>(&F)) {
    A->TextProperties = {QStringLiteral("Arial"), 8, 0, clBlack};
    A->SetPlainText(DressedLetters(20));
    W = H = 20;
  } else if (auto* Z = dynamic_cast<TZaehlerfeld*>(&F)) {
    Z->Prefix = QStringLiteral("Nr. ");
    Z->Digits = 5;
    Z->UpdateText();
    W = 20;
  } else if (auto* X = dynamic_cast<TRTFText*>(&F)) {
    X->TextProperties = {QStringLiteral("Arial"), 10, 0, clBlack};
    X->SetPlainText(QStringLiteral("Artikel 0815"));
    W = 30;
    H = 8;
  } else if (auto* S = dynamic_cast<TCharSymbol*>(&F)) {
    TTTFConverter C;
    platform::Font Glyph;
    Glyph.SetName(QStringLiteral("DejaVu Sans"));
    Glyph.SetSize(288);
    C.SetFont(Glyph);
    S->Contours.Clear();
    C.ConvertChar(S->Contours, U'&');
    S->Contours.Normalize();
    S->SetFillColor(clRed);
  } else if (auto* Wa = dynamic_cast<TWordart*>(&F)) {
    Wa->Renderer().SetLines({DressedLetters(20)});
    W = 40;
    H = 15;
  } else if (auto* Bc = dynamic_cast<TBarcode*>(&F)) {
    Bc->Barcode().SetBarcodeType(btCode128);
    Bc->Barcode().SetText(QStringLiteral("QUIRA 0815"));
    W = 50;
    H = 15;
  } else if (auto* P = dynamic_cast<TBild32*>(&F)) {
    P->Picture->LoadFromData(DressedPictureFile(I), QByteArrayLiteral(".png"));
    P->PictureKind = 1;
  } else if (auto* Af = dynamic_cast<TAutoForm*>(&F)) {
    Af->SetFillColor(clRed);
  } else if (auto* Re = dynamic_cast<TRechteck*>(&F)) {
    // Rectangles and ellipses filled.
    Re->SetFillColor(clYellow);
  }
}
