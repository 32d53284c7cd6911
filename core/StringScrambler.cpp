#include "core/StringScrambler.h"

namespace {

// Scrambling feeds the key with its output, unscrambling with its input:
// either way the key sees the scrambled byte, so the two are inverse.
QByteArray Run(const QByteArray& Text, uint16_t Key, uint16_t Mult, uint16_t Add, bool FeedOutput)
{
  QByteArray out(Text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const auto c = static_cast<uint8_t>(Text[i]);
    const auto o = static_cast<uint8_t>(c ^ (Key >> 8));
    out[i] = static_cast<char>(o);
    Key = static_cast<uint16_t>((Key + (FeedOutput ? o : c)) * Mult + Add);
  }
  return out;
}

} // namespace

QByteArray ScrambleText(const QByteArray& Text, uint16_t StartKey, uint16_t Mult, uint16_t Add)
{
  return Run(Text, StartKey, Mult, Add, true);
}

QByteArray UnscrambleText(const QByteArray& Text, uint16_t StartKey, uint16_t Mult, uint16_t Add)
{
  return Run(Text, StartKey, Mult, Add, false);
}
