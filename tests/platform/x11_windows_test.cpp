// Top-level windows found by their title on an X display of the test's
// own (Xvfb), with and without a window manager's frame around them.
#include "platform/X11Windows.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform_x11_windows_test_cases {

namespace {

class X11Display : public ::testing::Test
{
protected:
  QProcess Server;
  QByteArray OldDisplay;
  bool HadDisplay = false;
  QByteArray Display;

  void SetUp() override
  {
    const QString Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    ASSERT_FALSE(Xvfb.isEmpty()) << "Xvfb (package xvfb) is needed";
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    // The server picks a free display number and writes it to the pipe.
    Server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Server.setChildProcessModifier([Pipe] { close(Pipe[0]); });
    Server.start(Xvfb, {QStringLiteral("-displayfd"), QString::number(Pipe[1]), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("320x240x24")});
    close(Pipe[1]);
    ASSERT_TRUE(Server.waitForStarted());
    char Buffer[16] = {};
    ssize_t Got = 0;
    while (Got < ssize_t(sizeof Buffer) - 1) {
      const ssize_t N = read(Pipe[0], Buffer + Got, sizeof Buffer - 1 - Got);
      if (N <= 0 || std::memchr(Buffer, '\n', size_t(Got + N)))
        break;
      Got += N;
    }
    close(Pipe[0]);
    const int Number = std::atoi(Buffer);
    ASSERT_NE(Buffer[0], 0) << "Xvfb named no display";
    HadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    OldDisplay = qgetenv("DISPLAY");
    Display = ":" + QByteArray::number(Number);
    qputenv("DISPLAY", Display);
  }
  void TearDown() override
  {
    if (HadDisplay)
      qputenv("DISPLAY", OldDisplay);
    else
      qunsetenv("DISPLAY");
    Server.kill();
    Server.waitForFinished();
  }
};

// A window titled Title (WM_NAME), optionally inside a frame window as a
// window manager would put it, mapped on the display.
xcb_window_t MakeWindow(xcb_connection_t* C, xcb_window_t Parent, const char* Title)
{
  const xcb_window_t W = xcb_generate_id(C);
  xcb_create_window(C, XCB_COPY_FROM_PARENT, W, Parent, 0, 0, 50, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  if (Title)
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, W, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(std::strlen(Title)), Title);
  xcb_map_window(C, W);
  return W;
}

// Waits until the server has done everything C asked for, so that another
// client sees it.
void Sync(xcb_connection_t* C) { std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr)); }

} // namespace

TEST_F(X11Display, FindsTopLevelWindowsByTheirTitle)
{
  xcb_connection_t* C = xcb_connect(Display.constData(), nullptr);
  ASSERT_FALSE(xcb_connection_has_error(C));
  const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
  platform::X11WindowFinder Finder;
  EXPECT_FALSE(Finder.Find(QStringLiteral("Torvik VorevEde")));
  MakeWindow(C, Root, "Torvik VorevEde (old)");
  const xcb_window_t Frame = MakeWindow(C, Root, nullptr);
  MakeWindow(C, Frame, "Nachbar");
  Sync(C);
  EXPECT_FALSE(Finder.Find(QStringLiteral("Torvik VorevEde"))); // the title must match whole
  const xcb_window_t Inner = MakeWindow(C, Frame, "Torvik VorevEde");
  Sync(C);
  EXPECT_TRUE(Finder.Find(QStringLiteral("Torvik VorevEde"))); // inside the frame
  xcb_destroy_window(C, Inner);
  MakeWindow(C, Root, "Torvik VorevEde");
  Sync(C);
  EXPECT_TRUE(Finder.Find(QStringLiteral("Torvik VorevEde"))); // top level
  xcb_disconnect(C);
}

// Without a display nothing is found, and nothing fails.
TEST(X11Windows, WithoutADisplayNothingIsFound)
{
  const QByteArray Old = qgetenv("DISPLAY");
  const bool Had = qEnvironmentVariableIsSet("DISPLAY");
  qunsetenv("DISPLAY");
  platform::X11WindowFinder Finder;
  EXPECT_FALSE(Finder.Find(QStringLiteral("Torvik VorevEde")));
  if (Had)
    qputenv("DISPLAY", Old);
}

} // namespace platform_x11_windows_test_cases
