#pragma once

#include <QString>

#include <memory>

// Top-level windows of the X display by their title, for the developer's
// trace viewer. The X client library is opened on first use; without a
// display (no DISPLAY, a Wayland-only session) nothing is ever found.
namespace platform {

class SharedLibrary;

// The X client library, opened once for every user in the program.
SharedLibrary& XcbLibrary();

class X11WindowFinder
{
public:
  X11WindowFinder();
  ~X11WindowFinder();
  X11WindowFinder(const X11WindowFinder&) = delete;
  X11WindowFinder& operator=(const X11WindowFinder&) = delete;

  // Whether a top-level window (or the client window inside a window
  // manager's frame) is titled Title exactly. One connection serves every
  // call.
  bool Find(const QString& Title);

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

} // namespace platform
