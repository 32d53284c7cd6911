#pragma once

#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

// The picture index (collage): pictures of a folder in random order, in
// rows of equal height like a film strip or inside an ellipse, drawn at
// print resolution.

// The program's 32-bit linear congruential generator; the wizard starts it
// at 0, so a folder gives the same collage each time.
class TCollageRandom
{
public:
  uint32_t Seed = 0;
  // A number below N (0 when N <= 0).
  int Next(int N);
};

// Exchanges 3N - 2 random pairs (none for an empty list).
void ShuffleFiles(QStringList& Files, TCollageRandom& Random);
// Locale order without regard to case.
void SortFiles(QStringList& Files);

// Picture files of Folder in the order "bmp", "jpg", "jpeg", "tif", "gif",
// "png" (extensions in any case), then of its sub-folders when SubDirs is
// on. Stop ends the listing early; OnCount is called whenever the list's
// count becomes a multiple of 5.
void CollectCollageFiles(QStringList& List, const QString& Folder, bool SubDirs,
                         const std::atomic<bool>& Stop, const std::function<void(int Count)>& OnCount = {});

// Collage size in pixels at 300 dots per inch.
int CollageSide(double MM);

// Row R of Rows on a collage Height pixels high spans RowTop(R) to
// RowTop(R + 1).
int RowTop(int Height, int Rows, int R);
// The x range of row R inside the ellipse inscribed in Width x Height.
void RowSpanInEllipse(int Width, int Height, int Rows, int R, int& X, int& XEnd);

// Draws the collage. The loader and the progress hook run on the render
// thread; the image is touched only under Lock.
class TCollageRenderer
{
public:
  QImage* Collage = nullptr;
  QMutex* Lock = nullptr;
  QStringList Files;
  TCollageRandom* Random = nullptr;
  int Rows = 1;
  bool Circle = false;
  std::function<QImage(const QString& File)> Load;
  std::function<void()> OnPicture;
  const std::atomic<bool>* Stop = nullptr;

  // Fills the collage; ends when it is full, when told to stop, or when a
  // whole pass over the list loaded no picture (the collage stays white).
  void Fill();
  // Pictures drawn so far.
  int Drawn = 0;

private:
  bool Stopped() const { return Stop && Stop->load(); }
  void Place(const QImage& Picture, int X, int Y, int RowHeight, int& W);
  // Next index; a wrap shuffles again. False when a whole pass loaded
  // nothing.
  bool Advance(int& I, bool& LoadedInPass);
};
