#pragma once

#include "platform/Dib.h"

#include <array>
#include <cstdint>
#include <functional>

// Pixel filters that change a DIB of 24 or 32 bits in place (the fourth
// byte of 32-bit pixels is kept). A DIB of another depth is left as it is
// and reports no progress. Progress is a percentage, reported once per row
// (24 bits) or once per width of pixels (32 bits); a picture one row high
// reports -1, as MulDiv(100, 0, 0) gives.
using TFilterProgressEvent = std::function<void(int Percent)>;
using TChannelTable = std::array<uint8_t, 256>;

// Brightness, contrast and intensity in [-1, 1], gamma in [0.0001, 100];
// a value outside raises before a byte changes.
void DIBFilterHKIG(platform::Dib& DIB, float prozHelligkeit, float prozKontrast, float prozIntensitaet,
                   float gamma, const TFilterProgressEvent& OnProgress = {});
// Hue turned by DeltaH (a fraction of the circle), saturation and lightness
// shifted and clamped.
void DIBFilterHSL(platform::Dib& DIB, float DeltaH, float DeltaS, float DeltaL,
                  const TFilterProgressEvent& OnProgress = {});
// Every pixel becomes the colour of hue H and saturation S whose lightness
// is the pixel's grey value; S = 0 gives a grey picture.
void DIBFilterSWCol(platform::Dib& DIB, float H, float S, const TFilterProgressEvent& OnProgress = {});

void ApplyChannelTables(platform::Dib& DIB, const TChannelTable& TableB, const TChannelTable& TableG,
                        const TChannelTable& TableR, const TFilterProgressEvent& OnProgress = {});
// The brightness/contrast/intensity/gamma table, arguments unchecked.
TChannelTable BuildHKIGTable(float prozHelligkeit, float prozKontrast, float prozIntensitaet, float gamma);
