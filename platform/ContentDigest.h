#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// A digest of a file's bytes, added up while they are read or written so
// that they need not be read again to tell whether a file still holds them.
// Against accidental likeness only (another program's edit of a file of the
// same size), not against a forger: the 64 bits of xxHash64, which costs a
// small part of what reading the bytes from a disk does, made by the
// system's xxHash library (opened at the first digest). Where that library
// is missing no digest is made: Result is empty, and a file is known by its
// stamp alone (FileStamp.h).
class ContentDigest
{
public:
  ContentDigest();
  ~ContentDigest();
  ContentDigest(const ContentDigest&) = delete;
  ContentDigest& operator=(const ContentDigest&) = delete;

  void Add(const char* Data, qint64 Size);
  // The digest of all added (8 bytes); adding starts anew after it. Empty
  // without the library.
  QByteArray Result();

  static QByteArray Of(const QByteArray& Data);
  // Of the bytes read from Fd from its start; empty when reading failed.
  static QByteArray OfDescriptor(int Fd);
  // Whether digests are made here.
  static bool Available();

private:
  bool Start();

  void* FState = nullptr; // the library's state, made at the first Add
  bool FFailed = false;
};

} // namespace platform
