#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// What the printer service asks of a CUPS queue, through the CUPS library
// that is opened when the first queue is asked for (platform/SharedLibrary.h).
namespace platform {

// The settings of a queue's driver that the job is laid out for.
struct QueueSetup
{
  // The turn of a landscape page onto the paper: counter-clockwise (90) or
  // clockwise (270), as the queue's filters turn it.
  int LandscapeAngle = 90;
  // Dots per inch the queue prints at; 0 when its driver names none that a
  // printer can have (the job is then laid out at FallbackQueueDpi).
  int Dpi = 0;
  // The keyword of the driver's resolution choice the job asks for
  // ("203dpi"); empty when the driver has no usable choice.
  QByteArray ResolutionChoice;
};

// The resolutions a printer can have, per direction: from the 60 dpi of a
// dot-matrix printer's draft to the 9600 dpi of the finest ink-jets. A
// driver's value outside them (1 dpi) is a fault of the driver; a job laid
// out at it would come out blank.
constexpr int MinQueueDpi = 60;
constexpr int MaxQueueDpi = 9600;
// What a queue without a usable resolution is laid out at: the PDF
// printer's resolution, fine enough for any printer's dots (0.04 mm), while
// the queue's own filters rasterise the PDF it gets.
constexpr int FallbackQueueDpi = 600;

// The resolution of a PPD keyword: "203dpi", "0000300dpi" (leading zeros
// are read), or of "300x600dpi" the coarser one, which is what both
// directions can place a dot on when one is a multiple of the other. 0 for
// anything else ("0x300dpi", "1dpi", "300 dpi", "-300dpi", "300dpc").
int DpiOfResolution(const char* Keyword);

using QueueOptions = QList<QPair<QByteArray, QByteArray>>;

// From the PPD file of a queue: its defaults, changed by Options (the
// queue's or the user's choices, such as "Resolution" "300dpi"). When the
// choice in force is no usable resolution, the driver's usable choice
// nearest FallbackQueueDpi is taken (the finer of two as near).
QueueSetup ReadPpdSetup(const QString& PpdFile, const QueueOptions& Options);
// The setup of the queue as its driver and the settings of the queue and of
// the user choose it; the defaults without CUPS or a PPD.
QueueSetup ReadQueueSetup(const QString& Queue);

enum class QueueState { Ready, Stopped, Gone, Unknown };
// Asked of the server now: Gone when it knows no such queue any more,
// Unknown when it cannot be asked.
QueueState StateOfQueue(const QString& Queue);

// Why the print service did not take a job.
enum class QueueRefusal {
  NotAccepting, // the queue rejects jobs (cupsreject)
  NotAllowed,   // the user may not print there
  NoService,    // no print service to reach (no server, no CUPS library)
  NotFound,     // no such queue
  Other,
};
// Sends File to Queue as one job; the job's number, or 0 with why in Why
// and the CUPS library's words in Error.
int SubmitToQueue(const QString& Queue, const QString& File, const QString& Title,
                  const QueueOptions& Options, QString& Error, QueueRefusal& Why);

// Makes the CUPS library read CUPS_SERVER again; false without the library.
bool ResetCupsServer();

} // namespace platform
