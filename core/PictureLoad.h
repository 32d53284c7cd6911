#pragma once

#include "platform/Dib.h"

#include <QImage>
#include <QString>

class TVXMetaFile;

// Picture files of any supported format as DIBs, and quick thumbnails of
// them. Each call works on its own objects, so the picture chooser calls
// them from its loader threads as well.

// A ".png" file with its transparent parts laid on white (32 bits), any
// other file through the picture import in its own depth (a fax page stays
// 1 bit, grey tones 8, photos 24). Null when the file cannot be read;
// raises nothing.
platform::Dib LoadPictureDIB(const QString& FileName);
// Resamples DIB into MaxW x MaxH keeping its proportions when it is larger;
// a DIB that fits stays as it is. A DIB of fewer than 24 bits is reduced
// from its own depth.
void ShrinkDIBToBox(platform::Dib& DIB, int MaxW, int MaxH);
// The picture of Device (any raster format the picture import reads, found
// from the data) decoded for a box of MaxW x MaxH pixels: no larger than the
// box and never enlarged, keeping its proportions (at least one pixel
// across) or, without KeepAspect, each side reduced to the box's on its own.
// A JPEG is decoded at the reduced size its decoder gives (1/2 to 1/8), a
// drawing (SVG) drawn at the size shown, every other format in its own
// depth and then reduced: a picture that
// claims many pixels costs the box it is drawn in, not 32 bits for each of
// them. The picture is shown as its file says (turned, unless Upright is
// false, and with square pixels; platform::ReadPicture). Alpha is kept
// (ARGB32); null when it cannot be read.
QImage ReadPictureForBox(QIODevice& Device, int MaxW, int MaxH, bool KeepAspect = true, bool Upright = true);
// The same from a file, which must be a regular file.
QImage LoadPictureForBox(const QString& FileName, int MaxW, int MaxH);
// A WMF or EMF file drawn on white at 24 bits, fitted into the box (small
// pictures are enlarged to it). Raises when the file is no metafile.
platform::Dib LoadMetafileThumbDIB(const QString& FileName, int MaxW, int MaxH);
// A JPEG file decoded at 1/2, 1/4 or 1/8 of its size where that still
// fills the box, then fitted into it. Raises when the file is no JPEG.
platform::Dib LoadJPEGThumbDIB(const QString& FileName, int MaxW, int MaxH);
// The size LoadJPEGThumbDIB decodes a Full-size JPEG at for the box: the
// largest reduction of 1/2, 1/4 or 1/8 that still fills the box in one
// direction, rounded up as the decoder rounds.
QSize JPEGThumbDecodeSize(QSize Full, int MaxW, int MaxH);
// The thumbnail of any picture file, on white as the label shows it
// (OnWhiteAsLabel); null on any failure.
platform::Dib LoadPictureThumbDIB(const QString& FileName, int MaxW, int MaxH);
// Writes the bitmap as a JPEG file; raises "Kann jpg nicht speichern".
void SaveBitmapAsJPEG(const QImage& Bitmap, const QString& FileName);

// The picture's size in pixels of a 96 dpi screen; 0 where the file gives
// none.
void MetafileScreenSize(const TVXMetaFile& Metafile, int& Width, int& Height);
