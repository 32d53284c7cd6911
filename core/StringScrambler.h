#pragma once

#include <QByteArray>

#include <cstdint>

// Hides a short 8-bit text (a stored password) from casual reading: a
// stream scrambler with a rolling 16-bit key fed with the scrambled bytes.
// It is no protection against a determined reader. The caller keeps one
// fixed (StartKey, Mult, Add) triple for both directions: stored texts can
// only be read back with the triple that wrote them.
QByteArray ScrambleText(const QByteArray& Text, uint16_t StartKey, uint16_t Mult, uint16_t Add);
QByteArray UnscrambleText(const QByteArray& Text, uint16_t StartKey, uint16_t Mult, uint16_t Add);
