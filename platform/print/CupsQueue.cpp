/*
 * Loads the CUPS library on first use and through it reads a queue's driver setup (landscape turn
 * and resolution) from its PPD file, asks the server for a queue's state, and submits a file as a
 * job. Cups() resolves every entry point once into a shared table. CupsOrNull turns a missing
 * library into nullptr so the readers fall back to default values, while SubmitToQueue reports the
 * library's error as a refusal. ReadQueueSetup fetches the queue's PPD, adds the destination's
 * saved options, and passes both to ReadPpd, which marks the defaults first and the options over
 * them before looking up the resolution.
 */
#include "platform/print/CupsQueue.h"

#include "platform/SharedLibrary.h"

#include <QFile>

#include <cups/cups.h>
#include <cups/ppd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// CUPS and its TLS, Kerberos and Avahi libraries are loaded with the first
// queue the program talks to, not at start.
struct CupsFunctions
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // The PPD interface is the only one that tells a driver's turn and
  // resolution; it is marked as old.
  decltype(&cupsGetPPD2) GetPPD2;
  decltype(&ppdOpenFile) OpenPpd;
  decltype(&ppdClose) ClosePpd;
  decltype(&ppdMarkDefaults) MarkDefaults;
  decltype(&cupsMarkOptions) MarkOptions;
  decltype(&ppdFindMarkedChoice) FindMarkedChoice;
  decltype(&ppdFindAttr) FindAttr;
  decltype(&ppdFindOption) FindOption;
#pragma GCC diagnostic pop
  // Each member has the exact type of the CUPS function resolved into it, so every call through
  // the table is checked against the CUPS headers.
  decltype(&cupsSetServer) SetServer;
  decltype(&cupsGetNamedDest) GetNamedDest;
  decltype(&cupsFreeDests) FreeDests;
  decltype(&cupsAddOption) AddOption;
  decltype(&cupsFreeOptions) FreeOptions;
  decltype(&cupsPrintFile) PrintFile;
  decltype(&cupsLastErrorString) LastErrorString;
  decltype(&cupsLastError) LastError;
  decltype(&ippNewRequest) NewRequest;
  decltype(&ippAddString) AddString;
  decltype(&ippAddStrings) AddStrings;
  decltype(&cupsDoRequest) DoRequest;
  decltype(&ippGetStatusCode) StatusCode;
  decltype(&ippFindAttribute) FindAttribute;
  decltype(&ippGetInteger) GetInteger;
  decltype(&ippDelete) Delete;
  decltype(&httpAssembleURIf) AssembleUri;
  decltype(&ippPort) Port;
};

// SharedLibraryError when the library is missing.
const CupsFunctions& Cups()
{
  // If loading or any Resolve throws, these statics stay uninitialised, so the next call tries to
  // load the library again.
  static SharedLibrary Library{"libcups.so.2"};
  // The table is filled once, and every later caller shares it for the rest of the program.
  static const CupsFunctions Functions = [] {
    CupsFunctions F;
    Library.Resolve(F.GetPPD2, "cupsGetPPD2");
    Library.Resolve(F.OpenPpd, "ppdOpenFile");
    Library.Resolve(F.ClosePpd, "ppdClose");
    Library.Resolve(F.MarkDefaults, "ppdMarkDefaults");
    Library.Resolve(F.MarkOptions, "cupsMarkOptions");
    Library.Resolve(F.FindMarkedChoice, "ppdFindMarkedChoice");
    Library.Resolve(F.FindAttr, "ppdFindAttr");
    Library.Resolve(F.FindOption, "ppdFindOption");
    Library.Resolve(F.SetServer, "cupsSetServer");
    Library.Resolve(F.GetNamedDest, "cupsGetNamedDest");
    Library.Resolve(F.FreeDests, "cupsFreeDests");
    Library.Resolve(F.AddOption, "cupsAddOption");
    Library.Resolve(F.FreeOptions, "cupsFreeOptions");
    Library.Resolve(F.PrintFile, "cupsPrintFile");
    Library.Resolve(F.LastErrorString, "cupsLastErrorString");
    Library.Resolve(F.LastError, "cupsLastError");
    Library.Resolve(F.NewRequest, "ippNewRequest");
    Library.Resolve(F.AddString, "ippAddString");
    Library.Resolve(F.AddStrings, "ippAddStrings");
    Library.Resolve(F.DoRequest, "cupsDoRequest");
    Library.Resolve(F.StatusCode, "ippGetStatusCode");
    Library.Resolve(F.FindAttribute, "ippFindAttribute");
    Library.Resolve(F.GetInteger, "ippGetInteger");
    Library.Resolve(F.Delete, "ippDelete");
    Library.Resolve(F.AssembleUri, "httpAssembleURIf");
    Library.Resolve(F.Port, "ippPort");
    return F;
  }();
  return Functions;
}

// For callers that fall back to defaults instead of reporting a missing library.
const CupsFunctions* CupsOrNull()
{
  try {
    return &Cups();
  } catch (const SharedLibraryError&) {
    return nullptr;
  }
}

// Read whole, leading zeros and all; digits beyond any resolution only
// keep the number out of range. False when Text does not start with a digit.
bool ReadDpiNumber(const char*& Text, int& Value)
{
  if (*Text < '0' || *Text > '9')
    return false;
  Value = 0;
  // Once Value passes MaxQueueDpi it stops growing, so it cannot overflow. For example, "99999dpi"
  // reads 9, 99, 999, 9999 and skips the last digit; 9999 is then rejected as out of range.
  for (; *Text >= '0' && *Text <= '9'; ++Text)
    if (Value <= MaxQueueDpi)
      Value = Value * 10 + (*Text - '0');
  return true;
}

// The choice nearest the resolution a queue without one is laid out at.
int DistanceFromFallbackDpi(int Dpi) { return std::abs(Dpi - FallbackQueueDpi); }

// Returns a default QueueSetup (90 degrees, 0 dpi, no choice) when the file cannot be opened.
QueueSetup ReadPpd(const CupsFunctions& C, const QString& PpdFile, int Count, cups_option_t* Options)
{
  QueueSetup S;
  const QByteArray Path = QFile::encodeName(PpdFile);
  ppd_file_t* Ppd = C.OpenPpd(Path.constData());
  if (!Ppd)
    return S;
  // The PPD's landscape value is negative when its filters turn landscape pages clockwise.
  if (Ppd->landscape < 0)
    S.LandscapeAngle = 270;
  // The order matters: the defaults are marked first so that the given options mark over them.
  C.MarkDefaults(Ppd);
  if (Count > 0)
    C.MarkOptions(Ppd, Count, Options);
  // The choice in force after marking. For example, "300x600dpi" gives Dpi 300 and keeps that
  // keyword for the job.
  if (const ppd_choice_t* Choice = C.FindMarkedChoice(Ppd, "Resolution")) {
    S.Dpi = DpiOfResolution(Choice->choice);
    if (S.Dpi > 0)
      S.ResolutionChoice = Choice->choice;
  }
  // A choice no printer has (1 dpi) would be printed at all the same: the
  // job asks for the driver's usable choice nearest the fallback instead.
  if (S.Dpi == 0)
    if (const ppd_option_t* O = C.FindOption(Ppd, "Resolution"))
      for (int I = 0; I < O->num_choices; ++I) {
        const int Dpi = DpiOfResolution(O->choices[I].choice);
        // For example, the choices 203dpi and 1200dpi are 397 and 600 away from 600, so 203 wins;
        // with 300dpi and 900dpi both are 300 away, and the finer 900 wins.
        if (Dpi > 0 && (S.Dpi == 0 || DistanceFromFallbackDpi(Dpi) < DistanceFromFallbackDpi(S.Dpi) ||
                        (DistanceFromFallbackDpi(Dpi) == DistanceFromFallbackDpi(S.Dpi) && Dpi > S.Dpi))) {
          S.Dpi = Dpi;
          S.ResolutionChoice = O->choices[I].choice;
        }
      }
  // A driver without the choice may still say what it prints at.
  if (S.Dpi == 0)
    if (const ppd_attr_t* A = C.FindAttr(Ppd, "DefaultResolution", nullptr))
      S.Dpi = DpiOfResolution(A->value);
  C.ClosePpd(Ppd);
  return S;
}

} // namespace

// For "300x600dpi", X is 300, P stops at 'x', Y is 600, P is left at "dpi", and the result is 300.
// For "0x300dpi", X is 0 and fails the range check.
int DpiOfResolution(const char* Keyword)
{
  if (!Keyword)
    return 0;
  const char* P = Keyword;
  int X = 0, Y = 0;
  if (!ReadDpiNumber(P, X))
    return 0;
  if (*P == 'x') {
    ++P;
    if (!ReadDpiNumber(P, Y))
      return 0;
  } else {
    Y = X;
  }
  // The rest of the keyword must be exactly "dpi". With "300 dpi", P points at the space and the
  // keyword is rejected here.
  if (std::strcmp(P, "dpi") != 0)
    return 0;
  auto Usable = [](int Dpi) { return Dpi >= MinQueueDpi && Dpi <= MaxQueueDpi; };
  if (!Usable(X) || !Usable(Y))
    return 0;
  return std::min(X, Y);
}

// Without the library this returns the default setup. The options are built into a CUPS array only
// for the duration of ReadPpd.
QueueSetup ReadPpdSetup(const QString& PpdFile, const QueueOptions& Options)
{
  const CupsFunctions* C = CupsOrNull();
  if (!C)
    return {};
  cups_option_t* List = nullptr;
  int Count = 0;
  for (const auto& [Name, Value] : Options)
    Count = C->AddOption(Name.constData(), Value.constData(), Count, &List);
  const QueueSetup S = ReadPpd(*C, PpdFile, Count, List);
  C->FreeOptions(Count, List);
  return S;
}

QueueSetup ReadQueueSetup(const QString& Queue)
{
  const CupsFunctions* C = CupsOrNull();
  if (!C)
    return {}; // without CUPS no queue turns pages
  const QByteArray Name = Queue.toUtf8();
  // Gets the queue's PPD as a local file and returns its path, or null when the queue or server
  // has none.
  const char* File = C->GetPPD2(CUPS_HTTP_DEFAULT, Name.constData());
  if (!File)
    return {};
  const QString Path = QFile::decodeName(File);
  // The queue's and the user's settings (lpoptions) over the driver's
  // defaults, as the system's print dialog and lp take them.
  cups_dest_t* Dest = C->GetNamedDest(CUPS_HTTP_DEFAULT, Name.constData(), nullptr);
  // Without a destination, only the driver's defaults are marked.
  const QueueSetup S = ReadPpd(*C, Path, Dest ? Dest->num_options : 0, Dest ? Dest->options : nullptr);
  if (Dest)
    C->FreeDests(1, Dest);
  // The fetched copy is only needed for this read.
  QFile::remove(Path);
  return S;
}

QueueState StateOfQueue(const QString& Queue)
{
  const CupsFunctions* C = CupsOrNull();
  if (!C)
    return QueueState::Unknown;
  // A queue name too long for this buffer makes the URI assembly fail, and the state is then
  // Unknown.
  char Uri[1024];
  const QByteArray Name = Queue.toUtf8();
  // HTTP_URI_CODING_ALL escapes the queue name inside the resource path, which is built with the
  // local server's port.
  if (C->AssembleUri(HTTP_URI_CODING_ALL, Uri, sizeof Uri, "ipp", nullptr, "localhost", C->Port(),
                     "/printers/%s", Name.constData()) != HTTP_URI_STATUS_OK)
    return QueueState::Unknown;
  ipp_t* Request = C->NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  C->AddString(Request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, Uri);
  // Only printer-state is asked for, to keep the answer small.
  static const char* const Wanted[] = {"printer-state"};
  C->AddStrings(Request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, Wanted);
  // cupsDoRequest frees Request itself, so only Answer is deleted below.
  ipp_t* Answer = C->DoRequest(CUPS_HTTP_DEFAULT, Request, "/");
  if (!Answer)
    return QueueState::Unknown; // no server to ask
  QueueState S = QueueState::Unknown;
  const ipp_status_t Status = C->StatusCode(Answer);
  if (Status == IPP_STATUS_ERROR_NOT_FOUND)
    S = QueueState::Gone;
  else if (Status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
    ipp_attribute_t* A = C->FindAttribute(Answer, "printer-state", IPP_TAG_ENUM);
    S = A && C->GetInteger(A, 0) == IPP_PSTATE_STOPPED ? QueueState::Stopped : QueueState::Ready;
  }
  C->Delete(Answer);
  return S;
}

namespace {

// Maps the IPP status to the reasons the caller tells apart; any status not listed here is Other.
QueueRefusal RefusalOfIppStatus(ipp_status_t Status)
{
  switch (Status) {
  case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return QueueRefusal::NotAccepting;
  case IPP_STATUS_ERROR_FORBIDDEN:
  case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
  case IPP_STATUS_ERROR_NOT_AUTHORIZED:
  case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
  case IPP_STATUS_ERROR_CUPS_ACCOUNT_INFO_NEEDED:
  case IPP_STATUS_ERROR_CUPS_ACCOUNT_CLOSED:
  case IPP_STATUS_ERROR_CUPS_ACCOUNT_LIMIT_REACHED:
  case IPP_STATUS_ERROR_CUPS_ACCOUNT_AUTHORIZATION_FAILED: return QueueRefusal::NotAllowed;
  case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return QueueRefusal::NoService;
  case IPP_STATUS_ERROR_NOT_FOUND: return QueueRefusal::NotFound;
  default: return QueueRefusal::Other;
  }
}

} // namespace

int SubmitToQueue(const QString& Queue, const QString& File, const QString& Title,
                  const QueueOptions& Options, QString& Error, QueueRefusal& Why)
{
  // Unlike the readers, a missing library here is a refusal, with the library's message in Error.
  const CupsFunctions* C = nullptr;
  try {
    C = &Cups();
  } catch (const SharedLibraryError& E) {
    Error = E.Text;
    Why = QueueRefusal::NoService;
    return 0;
  }
  cups_option_t* List = nullptr;
  int Count = 0;
  for (const auto& [Name, Value] : Options)
    Count = C->AddOption(Name.constData(), Value.constData(), Count, &List);
  const QByteArray QueueBytes = Queue.toUtf8();
  const QByteArray FileBytes = QFile::encodeName(File);
  const QByteArray TitleBytes = Title.toUtf8();
  // cupsPrintFile returns the new job's id, or 0 when the server refused or could not be reached.
  const int Job =
    C->PrintFile(QueueBytes.constData(), FileBytes.constData(), TitleBytes.constData(), Count, List);
  C->FreeOptions(Count, List);
  // The library's last error still describes the failed print call, since only cupsFreeOptions has
  // been called since.
  if (Job <= 0) {
    Error = QString::fromUtf8(C->LastErrorString());
    Why = RefusalOfIppStatus(C->LastError());
    return 0;
  }
  return Job;
}

bool ResetCupsServer()
{
  const CupsFunctions* C = CupsOrNull();
  if (!C)
    return false;
  // A null name makes the library forget its server, so the next request picks it up again from
  // the environment and configuration.
  C->SetServer(nullptr);
  return true;
}

} // namespace platform
