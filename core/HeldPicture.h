#pragma once

#include "platform/Dib.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

// How a picture file becomes the pixels a picture figure holds, and how a
// picture shows on white paper as a label shows it: thumbnails, the
// catalogue and the collage show a picture as the label does.

// Whether the alpha values of a 32-bit DIB, or of an image with an alpha
// channel, differ, so that parts of it are transparent. A picture
// transparent everywhere to the same degree counts as opaque: an alpha
// that says the same of every pixel (0 from a program that never set it)
// tells nothing about the picture.
bool AlphaVaries(const platform::Dib& DIB);
bool AlphaVaries(const QImage& Image);

// Whether the picture file named with Ext is read with its alpha channel:
// a PNG keeps it when it has one (any other picture named .png too, as it
// always did); every other picture is laid on white in its own depth.
bool KeepsAlpha(const QByteArray& Bytes, const QByteArray& Ext);
// Whether a file of this name is read as KeepsAlpha says of a PNG.
bool NamedAsPng(const QString& FileName);

// The bytes the picture file will hold decoded, from its header. A picture
// of a format that tells no size ahead is taken at the largest size a file
// may decode to, so that nothing is decoded only to be refused; data that
// no format reads, or whose format tells sizes but not this one's, counts
// nothing: decoding it fails.
qint64 HeldBytesAhead(const QByteArray& Bytes, bool Alpha, bool Upright);
// Whether the picture's format reads it at a smaller size itself.
bool ReadsScaled(const QByteArray& Bytes);
// The picture file decoded as a picture figure holds it, at ScaledSize when
// that is valid: with Alpha at 32 bits while its alpha makes parts of it
// transparent (Transparent 1), else without an alpha channel in its own
// depth; turned as its file says unless Upright is false. Null when it
// cannot be read.
platform::Dib DecodeHeld(const QByteArray& Bytes, bool Alpha, QSize ScaledSize, uint8_t& Transparent,
                         bool Upright);

// The picture as a label shows it on white paper, opaque: read as a PNG
// (ReadAsPng) and transparent everywhere to the same degree, in its own
// colours (its clear pixels white); else laid over white by its alpha.
QImage OnWhiteAsLabel(QImage Picture, bool ReadAsPng);
