#pragma once

#include <QString>

#include <cstdint>

// A position or length on an audio CD.
struct TCDMSF
{
  int Minute = 0;
  int Second = 0;
  int Frame = 0;
};

// The table of contents of the audio CD in the drive: tracks, their starts
// and lengths, the playing time and the disc id of the freedb service. All
// instances share one open drive: the first finds it (the first drive that
// holds an audio CD), the last one closes it. Without a drive or an audio
// CD every query answers 0 / false.
class TCDInfo
{
public:
  TCDInfo();
  ~TCDInfo();
  TCDInfo(const TCDInfo&) = delete;
  TCDInfo& operator=(const TCDInfo&) = delete;

  static constexpr int FramesPerSecond = 75;
  static constexpr int FramesPerMinute = 4500;

  int GetTrackCount();
  // Track is 1-based; the start counts from the disc start, lead-in included.
  void GetTrackStart(int Track, TCDMSF& Pos);
  // Up to the next track's start; the last track's up to the lead-out.
  void GetTrackLength(int Track, TCDMSF& Len);
  static int MSFToFrames(const TCDMSF& Pos);
  static void FramesToMSF(int Frames, TCDMSF& Pos);
  // Whole seconds from the start of track 1 to the lead-out, each position
  // taken in whole seconds (the disc id's middle bytes).
  int GetDiscLength();
  // Where the lead-out starts, in whole seconds from the start of the disc
  // (lead-in included): the disc's length as a freedb query gives it.
  int GetLeadOutSeconds();
  // Raises "IDS_CDINFO2" without an audio CD.
  uint32_t ComputeDiscID();
  // Eight lower-case hexadecimal digits.
  QString GetDiscID();
  bool IsMediaPresent();
  // Track 1 is audio; never raises.
  bool IsAudioCD();

  // Whether a drive is open (tests).
  static bool DeviceOpen();
  static int Instances();

private:
  static void OpenDevice();
};
