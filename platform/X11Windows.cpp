/*
 * Finds whether an X window with a given title exists, over a connection opened on first use.
 * XcbLibrary holds the one libxcb handle, which the clipboard filter uses as well. TImpl::Open
 * resolves the calls, connects, takes the root of the default screen and interns the two title
 * atoms; it runs once, and a failure is remembered. Find lists the root's children, asks each for
 * _NET_WM_NAME and WM_NAME, and, when none matches, repeats the check one level down. Each step
 * sends every request before reading any reply.
 */
#include "platform/X11Windows.h"

#include "platform/SharedLibrary.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace platform {

SharedLibrary& XcbLibrary()
{
  // A function-local static: opened on the first call and shared by every caller afterwards.
  static SharedLibrary Lib{"libxcb.so.1"};
  return Lib;
}

namespace {

struct TXcbCalls
{
  decltype(&xcb_connect) Connect = nullptr;
  decltype(&xcb_connection_has_error) HasError = nullptr;
  decltype(&xcb_disconnect) Disconnect = nullptr;
  decltype(&xcb_get_setup) GetSetup = nullptr;
  decltype(&xcb_setup_roots_iterator) Roots = nullptr;
  decltype(&xcb_query_tree) QueryTree = nullptr;
  decltype(&xcb_query_tree_reply) QueryTreeReply = nullptr;
  decltype(&xcb_query_tree_children) Children = nullptr;
  decltype(&xcb_query_tree_children_length) ChildrenLength = nullptr;
  decltype(&xcb_intern_atom) InternAtom = nullptr;
  decltype(&xcb_intern_atom_reply) InternAtomReply = nullptr;
  decltype(&xcb_get_property) GetProperty = nullptr;
  decltype(&xcb_get_property_reply) GetPropertyReply = nullptr;
  decltype(&xcb_get_property_value) PropertyValue = nullptr;
  decltype(&xcb_get_property_value_length) PropertyLength = nullptr;

  void Resolve()
  {
    SharedLibrary& L = XcbLibrary();
    L.Resolve(Connect, "xcb_connect");
    L.Resolve(HasError, "xcb_connection_has_error");
    L.Resolve(Disconnect, "xcb_disconnect");
    L.Resolve(GetSetup, "xcb_get_setup");
    L.Resolve(Roots, "xcb_setup_roots_iterator");
    L.Resolve(QueryTree, "xcb_query_tree");
    L.Resolve(QueryTreeReply, "xcb_query_tree_reply");
    L.Resolve(Children, "xcb_query_tree_children");
    L.Resolve(ChildrenLength, "xcb_query_tree_children_length");
    L.Resolve(InternAtom, "xcb_intern_atom");
    L.Resolve(InternAtomReply, "xcb_intern_atom_reply");
    L.Resolve(GetProperty, "xcb_get_property");
    L.Resolve(GetPropertyReply, "xcb_get_property_reply");
    L.Resolve(PropertyValue, "xcb_get_property_value");
    L.Resolve(PropertyLength, "xcb_get_property_value_length");
  }
};

} // namespace

struct X11WindowFinder::TImpl
{
  TXcbCalls X;
  xcb_connection_t* Connection = nullptr;
  // Set by the first Open whether or not it succeeds, so a missing display or library costs one
  // attempt only.
  bool Tried = false;
  xcb_window_t Root = 0;
  xcb_atom_t NetWmName = XCB_ATOM_NONE;
  xcb_atom_t Utf8String = XCB_ATOM_NONE;

  bool Open()
  {
    if (Tried)
      return Connection != nullptr;
    Tried = true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
      return false;
    try {
      X.Resolve();
    } catch (const SharedLibraryError&) {
      return false;
    }
    int Screen = 0;
    // A null display name makes xcb use DISPLAY; Screen receives the default screen's number.
    xcb_connection_t* C = X.Connect(nullptr, &Screen);
    if (!C || X.HasError(C)) {
      if (C)
        X.Disconnect(C);
      return false;
    }
    xcb_screen_iterator_t It = X.Roots(X.GetSetup(C));
    // Walks the iterator to that screen; a display with fewer screens runs out of rem and is
    // closed again.
    for (int I = 0; I < Screen && It.rem; ++I) {
      --It.rem;
      ++It.data;
    }
    if (!It.rem || !It.data) {
      X.Disconnect(C);
      return false;
    }
    Root = It.data->root;
    Connection = C;
    auto Atom = [&](const char* Name, int Length) {
      // The 1 is only_if_exists, so an atom no client has made comes back as NONE.
      xcb_intern_atom_reply_t* R = X.InternAtomReply(C, X.InternAtom(C, 1, uint16_t(Length), Name), nullptr);
      const xcb_atom_t A = R ? R->atom : xcb_atom_t(XCB_ATOM_NONE);
      std::free(R);
      return A;
    };
    // The lengths are those of the names without their terminator: "_NET_WM_NAME" has 12
    // characters.
    NetWmName = Atom("_NET_WM_NAME", 12);
    Utf8String = Atom("UTF8_STRING", 11);
    return true;
  }

  // A parent whose reply fails, such as a window that has just gone, adds nothing; the children
  // keep the parents' order.
  std::vector<xcb_window_t> ChildrenOf(const std::vector<xcb_window_t>& Parents)
  {
    // All requests first, then the replies: one round trip for the lot.
    std::vector<xcb_query_tree_cookie_t> Cookies;
    Cookies.reserve(Parents.size());
    for (xcb_window_t W : Parents)
      Cookies.push_back(X.QueryTree(Connection, W));
    std::vector<xcb_window_t> Out;
    for (xcb_query_tree_cookie_t Cookie : Cookies) {
      xcb_query_tree_reply_t* R = X.QueryTreeReply(Connection, Cookie, nullptr);
      if (!R)
        continue;
      const xcb_window_t* Kids = X.Children(R);
      Out.insert(Out.end(), Kids, Kids + X.ChildrenLength(R));
      std::free(R);
    }
    return Out;
  }

  bool AnyTitled(const std::vector<xcb_window_t>& Windows, const QByteArray& Utf8, const QByteArray& Latin1)
  {
    struct Ask
    {
      xcb_get_property_cookie_t Net, Plain;
    };
    std::vector<Ask> Cookies;
    Cookies.reserve(Windows.size());
    // The length is in 32-bit units and reaches past the title: a 10-byte title asks for 10/4+2 =
    // 4 units, 16 bytes, so a longer property leaves bytes_after above 0 and cannot match.
    const uint32_t Longs = uint32_t(Utf8.size() / 4 + 2);
    // A display where no client named _NET_WM_NAME has only WM_NAME.
    const bool AskNet = NetWmName != XCB_ATOM_NONE && Utf8String != XCB_ATOM_NONE;
    for (xcb_window_t W : Windows)
      Cookies.push_back({AskNet ? X.GetProperty(Connection, 0, W, NetWmName, Utf8String, 0, Longs)
                                : xcb_get_property_cookie_t{0},
                         X.GetProperty(Connection, 0, W, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, Longs)});
    bool Found = false;
    auto Matches = [&](xcb_get_property_cookie_t Cookie, const QByteArray& Want) {
      xcb_get_property_reply_t* R = X.GetPropertyReply(Connection, Cookie, nullptr);
      if (!R)
        return false;
      const int Length = X.PropertyLength(R);
      // Only a whole property that equals the title byte for byte matches, not a prefix.
      const bool Same = R->bytes_after == 0 && Length == Want.size() &&
                        QByteArray::fromRawData(static_cast<const char*>(X.PropertyValue(R)), Length) == Want;
      std::free(R);
      return Same;
    };
    // Every reply is collected, also after a match.
    for (const Ask& A : Cookies) {
      const bool Net = AskNet && Matches(A.Net, Utf8);
      const bool Plain = Matches(A.Plain, Latin1);
      Found = Found || Net || Plain;
    }
    return Found;
  }
};

X11WindowFinder::X11WindowFinder() : FImpl(std::make_unique<TImpl>()) {}

// Disconnects only when Open succeeded.
X11WindowFinder::~X11WindowFinder()
{
  if (FImpl->Connection)
    FImpl->X.Disconnect(FImpl->Connection);
}

bool X11WindowFinder::Find(const QString& Title)
{
  // An empty title returns false without opening the connection.
  if (Title.isEmpty() || !FImpl->Open())
    return false;
  const QByteArray Utf8 = Title.toUtf8();
  // WM_NAME is read with type STRING, hence the Latin-1 form of the title.
  const QByteArray Latin1 = Title.toLatin1();
  const std::vector<xcb_window_t> TopLevel = FImpl->ChildrenOf({FImpl->Root});
  if (FImpl->AnyTitled(TopLevel, Utf8, Latin1))
    return true;
  // Under a window manager the titled window sits inside its frame.
  return FImpl->AnyTitled(FImpl->ChildrenOf(TopLevel), Utf8, Latin1);
}

} // namespace platform
