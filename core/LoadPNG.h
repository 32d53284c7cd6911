#pragma once

#include "platform/CanvasTypes.h"
#include "platform/Dib.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// PNG pictures with their alpha channel as 32-bit DIBs, and back.

// The picture (PNG or any other format Qt reads, found from the data) as a
// 32-bit DIB with its alpha; fully transparent pixels are white with alpha
// 0. Null when the data is no readable picture. A valid ScaledSize reads
// the picture at that size; Upright as platform::ReadPicture.
platform::Dib LoadPNGAsDIB(const QString& FileName);
platform::Dib LoadPNGAsDIBFromData(const QByteArray& Data, QSize ScaledSize = QSize(), bool Upright = true);

// Writes a 32-bit DIB as a PNG file, with its alpha channel or opaque.
// Raises Exception when the DIB has another depth or the file cannot be
// written.
void SaveDIBAsPNG(const QString& FileName, const platform::Dib& DIB, bool WithAlpha);
void SaveDIBAsPNG(QIODevice& Device, const platform::Dib& DIB, bool WithAlpha);

// Every pixel of a 32-bit DIB whose alpha is not 255 takes the blue, green
// and red of Color and keeps its alpha; other depths stay as they are.
void FlattenAlphaDIB(platform::Dib& DIB, TColor Color);
// Every pixel of a 32-bit DIB laid over Color by its alpha and made opaque:
// the picture as it looks on that ground. Other depths stay as they are.
void BlendAlphaDIB(platform::Dib& DIB, TColor Color);
