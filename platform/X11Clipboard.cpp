/*
 * Refuses, on an X display, a request for our clipboard or primary selection in a form its data
 * does not hold, by answering it at once with an empty SelectionNotify before Qt sees it.
 * InstallClipboardRefusals checks for a QGuiApplication with an X connection, resolves the xcb
 * calls it needs, and creates one TClipboardRefusals as a child of the application, which installs
 * itself as a native event filter. For each SelectionRequest on a selection Qt currently owns, the
 * filter looks up the target atom's name, which it caches, and asks QtGivesForm whether Qt can
 * serve it. Only when Qt cannot does the filter send the refusal and consume the event.
 */
#include "platform/X11Clipboard.h"

#include "platform/SharedLibrary.h"
#include "platform/X11Windows.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QObject>
#include <QPointer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The xcb functions the filter calls, taken from XcbLibrary at run time rather than linked; each
// stays null until Resolve has found it.
struct TClipboardXcbCalls
{
  decltype(&xcb_get_atom_name) GetAtomName = nullptr;
  decltype(&xcb_get_atom_name_reply) GetAtomNameReply = nullptr;
  decltype(&xcb_get_atom_name_name) AtomNameText = nullptr;
  decltype(&xcb_get_atom_name_name_length) AtomNameLength = nullptr;
  decltype(&xcb_intern_atom) InternAtom = nullptr;
  decltype(&xcb_intern_atom_reply) InternAtomReply = nullptr;
  decltype(&xcb_send_event) SendEvent = nullptr;
  decltype(&xcb_flush) Flush = nullptr;

  // InstallClipboardRefusals builds the filter only when this returns without SharedLibraryError,
  // so a filter is only ever built after every call here was resolved.
  void Resolve()
  {
    SharedLibrary& L = XcbLibrary();
    L.Resolve(GetAtomName, "xcb_get_atom_name");
    L.Resolve(GetAtomNameReply, "xcb_get_atom_name_reply");
    L.Resolve(AtomNameText, "xcb_get_atom_name_name");
    L.Resolve(AtomNameLength, "xcb_get_atom_name_name_length");
    L.Resolve(InternAtom, "xcb_intern_atom");
    L.Resolve(InternAtomReply, "xcb_intern_atom_reply");
    L.Resolve(SendEvent, "xcb_send_event");
    L.Resolve(Flush, "xcb_flush");
  }
};

// Whether Qt gives Target (an atom's name) of Data: its own requests, the
// forms Data holds under the MIME names Qt gives the X names, any picture
// form of a picture. Where in doubt Qt answers.
bool QtGivesForm(const QByteArray& Target, const QMimeData& Data)
{
  static const char* const Own[] = {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"};
  for (const char* O : Own)
    if (Target == O)
      return true;
  QString Form = QString::fromLatin1(Target);
  // For example, a target of "UTF8_STRING" is looked up as "text/plain", so a clipboard holding
  // only plain text counts as giving it.
  if (Target == "UTF8_STRING" || Target == "STRING" || Target == "TEXT" || Target == "COMPOUND_TEXT")
    Form = QStringLiteral("text/plain");
  else if (Target == "text/x-moz-url")
    Form = QStringLiteral("text/uri-list");
  if (Data.hasFormat(Form))
    return true;
  // A picture counts under any image target, even one Data does not list: "image/png" is given for
  // a clipboard holding just an image.
  if (Data.hasImage() && (Form.startsWith(QLatin1String("image/")) || Target == "PIXMAP" ||
                          Target == "BITMAP" || Form == QLatin1String("application/x-qt-image")))
    return true;
  // Plain-text targets are also given when the data holds only URLs.
  return Form == QLatin1String("text/plain") && Data.hasUrls();
}

class TClipboardRefusals : public QObject, public QAbstractNativeEventFilter
{
public:
  TClipboardRefusals(xcb_connection_t* Connection, const TClipboardXcbCalls& Calls)
    : QObject(QCoreApplication::instance()), FConnection(Connection), X(Calls)
  {
    const QByteArray Name("CLIPBOARD");
    // The 1 is only_if_exists: when no client has made the CLIPBOARD atom, the reply holds NONE
    // and only PRIMARY requests are handled. This is a blocking round trip.
    xcb_intern_atom_reply_t* R = X.InternAtomReply(
      FConnection, X.InternAtom(FConnection, 1, uint16_t(Name.size()), Name.constData()), nullptr);
    FClipboardAtom = R ? R->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(R);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override
  {
    if (EventType != "xcb_generic_event_t" || !Message)
      return false;
    const auto* E = static_cast<const xcb_generic_event_t*>(Message);
    // The top bit marks events delivered through SendEvent; masking it lets such requests be
    // handled too.
    if ((E->response_type & 0x7f) != XCB_SELECTION_REQUEST)
      return false;
    const auto* R = reinterpret_cast<const xcb_selection_request_event_t*>(E);
    QClipboard* C = QGuiApplication::clipboard();
    QClipboard::Mode Mode;
    // Requests for a selection another program now owns, or an unknown one, stay with Qt.
    if (R->selection == FClipboardAtom && FClipboardAtom != XCB_ATOM_NONE && C->ownsClipboard())
      Mode = QClipboard::Clipboard;
    else if (R->selection == XCB_ATOM_PRIMARY && C->ownsSelection())
      Mode = QClipboard::Selection;
    else
      return false; // Qt answers for data it does not hold
    const QMimeData* Data = C->mimeData(Mode);
    if (!Data || QtGivesForm(AtomName(R->target), *Data))
      return false;
    // The notice without a property: "that form cannot be given".
    xcb_selection_notify_event_t N;
    std::memset(&N, 0, sizeof N);
    N.response_type = XCB_SELECTION_NOTIFY;
    N.requestor = R->requestor;
    N.selection = R->selection;
    N.target = R->target;
    N.property = XCB_ATOM_NONE;
    N.time = R->time;
    // xcb_send_event takes a raw 32-byte event, so the notice is copied into zeroed bytes of that
    // size.
    char Event[32] = {};
    std::memcpy(Event, &N, sizeof N);
    X.SendEvent(FConnection, 0, R->requestor, XCB_EVENT_MASK_NO_EVENT, Event);
    X.Flush(FConnection);
    // Consuming the request keeps Qt from answering it a second time.
    return true;
  }

private:
  // Names are cached by atom, an empty name included when the server gave no reply.
  QByteArray AtomName(xcb_atom_t Atom)
  {
    const auto Known = FNames.constFind(Atom);
    if (Known != FNames.constEnd())
      return *Known;
    xcb_get_atom_name_reply_t* R = X.GetAtomNameReply(FConnection, X.GetAtomName(FConnection, Atom), nullptr);
    QByteArray Name;
    if (R) {
      Name = QByteArray(X.AtomNameText(R), X.AtomNameLength(R));
      std::free(R);
    }
    // A few targets at most are ever asked for.
    if (FNames.size() < 256)
      FNames.insert(Atom, Name);
    return Name;
  }

  xcb_connection_t* FConnection;
  TClipboardXcbCalls X;
  xcb_atom_t FClipboardAtom = XCB_ATOM_NONE;
  QHash<xcb_atom_t, QByteArray> FNames;
};

} // namespace

void InstallClipboardRefusals()
{
  // A program with only a QCoreApplication has no clipboard, and nothing is installed.
  auto* App = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!App)
    return;
  auto* X11 = App->nativeInterface<QNativeInterface::QX11Application>();
  // One for each application object.
  static QPointer<QObject> Installed;
  // Installed is a QPointer: it becomes null when the application deletes its child filter, so a
  // later application object gets a new one.
  if (!X11 || !X11->connection() || Installed)
    return;
  TClipboardXcbCalls Calls;
  try {
    Calls.Resolve();
  } catch (const SharedLibraryError&) {
    return; // without the calls Qt answers as before
  }
  // Goes with the application object, and takes its filter along.
  Installed = new TClipboardRefusals(X11->connection(), Calls);
}

} // namespace platform
