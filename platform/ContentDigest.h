#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// A digest of a file's bytes, added up while they are read or written so
// that they need not be read again to tell whether a file still holds them.
// Against accidental likeness only (another program's edit of a file of the
// same size), not against a forger: 64 bits of the xxHash64 function, which
// costs a small part of what reading the bytes from a disk does.
class ContentDigest
{
public:
  void Add(const char* Data, qint64 Size);
  // The digest of all added (8 bytes); adding starts anew after it.
  QByteArray Result();

  static QByteArray Of(const QByteArray& Data);
  // Of the bytes read from Fd from its start; empty when reading failed.
  static QByteArray OfDescriptor(int Fd);

private:
  void Stripe(const unsigned char* Data);

  quint64 FLanes[4] = {};
  unsigned char FPending[32] = {};
  int FPendingSize = 0;
  quint64 FTotal = 0;
};

} // namespace platform
