/*
 * Reads the CLIPBOARD selection the way a separate X client would, so the program under test has
 * to answer over the X protocol. AskClipboard opens its own xcb connection and makes an input-only
 * window on the root of the default screen. It sends ConvertSelection asking the owner to put
 * Target into a property on that window. While waiting it pumps the Qt event loop, so the owner,
 * whose loop runs in this same process, can reply. An INCR reply switches to collecting pieces
 * from PropertyNotify events; the helpers intern atoms, look up names and read-and-delete the
 * property.
 */
#include "XClipboard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace journey {

namespace {

// only_if_exists is 0, so the server creates the atom if it has none; a failed request gives
// XCB_ATOM_NONE.
xcb_atom_t XClipboardAtom(xcb_connection_t* C, const QByteArray& Name)
{
  xcb_intern_atom_reply_t* R =
    xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, uint16_t(Name.size()), Name.constData()), nullptr);
  const xcb_atom_t A = R ? R->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(R);
  return A;
}

QByteArray XClipboardAtomName(xcb_connection_t* C, xcb_atom_t Atom)
{
  xcb_get_atom_name_reply_t* R = xcb_get_atom_name_reply(C, xcb_get_atom_name(C, Atom), nullptr);
  if (!R)
    return {};
  const QByteArray Name(xcb_get_atom_name_name(R), xcb_get_atom_name_name_length(R));
  std::free(R);
  return Name;
}

// The property's type and bytes, deleted after reading (the owner of an
// incremental answer sends the next piece then); no type when it is missing.
std::pair<xcb_atom_t, QByteArray> XClipboardTake(xcb_connection_t* C, xcb_window_t W, xcb_atom_t Property)
{
  // The 1 asks the server to delete the property once it is read. The length is counted in
  // four-byte units, so one read takes up to 1 << 24 of them.
  xcb_get_property_reply_t* R = xcb_get_property_reply(
    C, xcb_get_property(C, 1, W, Property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 24), nullptr);
  if (!R)
    return {XCB_ATOM_NONE, {}};
  const std::pair<xcb_atom_t, QByteArray> Out{
    R->type,
    QByteArray(static_cast<const char*>(xcb_get_property_value(R)), xcb_get_property_value_length(R))};
  std::free(R);
  xcb_flush(C);
  return Out;
}

} // namespace

ClipboardAnswer AskClipboard(const QByteArray& Target, int TimeoutMs)
{
  ClipboardAnswer A;
  int Screen = 0;
  xcb_connection_t* C = xcb_connect(nullptr, &Screen);
  if (!C || xcb_connection_has_error(C)) {
    ADD_FAILURE() << "no connection to the X server";
    if (C)
      xcb_disconnect(C);
    return A;
  }
  xcb_screen_iterator_t It = xcb_setup_roots_iterator(xcb_get_setup(C));
  // Walks to the screen number that xcb_connect reported, and stops early if the list of screens
  // ends first.
  for (int I = 0; I < Screen && It.rem; ++I)
    xcb_screen_next(&It);
  const xcb_window_t W = xcb_generate_id(C);
  // Property-change events on W are the only way to learn that the next INCR piece has arrived.
  const uint32_t Events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(C, XCB_COPY_FROM_PARENT, W, It.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &Events);
  const xcb_atom_t Clipboard = XClipboardAtom(C, "CLIPBOARD");
  const xcb_atom_t Wanted = XClipboardAtom(C, Target);
  const xcb_atom_t Property = XClipboardAtom(C, "QUIRA_JOURNEY_ANSWER");
  const xcb_atom_t Incr = XClipboardAtom(C, "INCR");
  xcb_convert_selection(C, W, Clipboard, Wanted, Property, XCB_CURRENT_TIME);
  xcb_flush(C);

  QElapsedTimer Clock;
  Clock.start();
  bool Done = false;
  bool Pieces = false;
  while (!Done && Clock.elapsed() < TimeoutMs) {
    // The program answers from its own event loop.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (xcb_generic_event_t* E = xcb_poll_for_event(C)) {
      // Clearing the top bit also matches events that an owner delivered with SendEvent, which is
      // how SelectionNotify usually comes.
      const uint8_t Kind = E->response_type & 0x7f;
      // Only the first notice counts; a later one is dropped with the other events.
      if (Kind == XCB_SELECTION_NOTIFY && !A.Answered) {
        const auto* N = reinterpret_cast<const xcb_selection_notify_event_t*>(E);
        A.Answered = true;
        if (N->property == XCB_ATOM_NONE) {
          A.Refused = true;
          Done = true;
        } else {
          const auto [Type, Bytes] = XClipboardTake(C, W, N->property);
          // The Incr != NONE check keeps a missing property, whose type is also NONE, from being
          // taken as the start of a piecewise answer.
          if (Type == Incr && Incr != XCB_ATOM_NONE) {
            Pieces = true;
          } else {
            // A notice that named a property which then holds nothing leaves Type empty, the case
            // the header describes.
            if (Type != XCB_ATOM_NONE)
              A.Type = XClipboardAtomName(C, Type);
            A.Data = Bytes;
            Done = true;
          }
        }
      } else if (Kind == XCB_PROPERTY_NOTIFY && Pieces) {
        const auto* P = reinterpret_cast<const xcb_property_notify_event_t*>(E);
        // Deleting the property after each read raises DELETE notifications; only NEW_VALUE
        // carries a piece.
        if (P->atom == Property && P->state == XCB_PROPERTY_NEW_VALUE) {
          const auto [Type, Bytes] = XClipboardTake(C, W, Property);
          // An empty piece is the owner's end of an INCR transfer.
          if (Bytes.isEmpty()) {
            Done = true;
          } else {
            A.Type = XClipboardAtomName(C, Type);
            A.Data += Bytes;
          }
        }
      }
      std::free(E);
    }
  }
  // On timeout the answer keeps whatever was collected; Answered stays false if no notice came.
  xcb_destroy_window(C, W);
  xcb_disconnect(C);
  return A;
}

} // namespace journey
