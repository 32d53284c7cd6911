// Journey 32, label edition, a long print stopped without the mouse: a
// counter on an address label, Ctrl+P, 500 sheets to a PDF file through the
// wizard. The progress window has the keyboard as soon as the job prints;
// Escape stops the job as its "Abbrechen" does: the window stays until
// the job has ended, the labels stop within the sheet, no PDF is written
// and the counter is back where it was. The same again, stopped by the
// window system's request to close the window (what its close button and
// Alt+F4 send). Afterwards the keyboard is back on the main window.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "document/Zaehlerfeld.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/CanvasPrinter.h"
#include "printing/ui/DlgDruckAbbrechen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace journeys_journey32_print_stopped_by_key_and_close_cases {

using namespace journey;

namespace {

xcb_atom_t Atom(xcb_connection_t* C, const char* Name)
{
  xcb_intern_atom_reply_t* R =
    xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, uint16_t(std::strlen(Name)), Name), nullptr);
  const xcb_atom_t A = R ? R->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(R);
  return A;
}

// What a window manager sends when the user closes a window (its close
// button, Alt+F4): WM_DELETE_WINDOW, from another client of the display.
void XCloseRequest(WId Window)
{
  int Screen = 0;
  xcb_connection_t* C = xcb_connect(nullptr, &Screen);
  ASSERT_TRUE(C && !xcb_connection_has_error(C)) << "no connection to the X server";
  xcb_client_message_event_t E;
  std::memset(&E, 0, sizeof E);
  E.response_type = XCB_CLIENT_MESSAGE;
  E.format = 32;
  E.window = xcb_window_t(Window);
  E.type = Atom(C, "WM_PROTOCOLS");
  E.data.data32[0] = Atom(C, "WM_DELETE_WINDOW");
  E.data.data32[1] = XCB_CURRENT_TIME;
  // Checked: the server has taken it before the connection goes.
  xcb_generic_error_t* Error =
    xcb_request_check(C, xcb_send_event_checked(C, 0, xcb_window_t(Window), XCB_EVENT_MASK_NO_EVENT,
                                                reinterpret_cast<const char*>(&E)));
  EXPECT_EQ(Error, nullptr) << "the close request was refused";
  std::free(Error);
  xcb_disconnect(C);
}

// The print wizard on the PDF printer, gone through with Enter, for Sheets
// sheets.
void PrintSheetsWithEnter(QWidget* Wizard, const QString& Sheets)
{
  ExpectOnScreen(Wizard, QStringLiteral("print wizard"));
  auto* printers = Find<QComboBox>(Wizard, QStringLiteral("cbDrucker"));
  ASSERT_NE(printers, nullptr);
  if (printers->currentText() != QStringLiteral("PDF Datei"))
    ChooseInCombo(printers, QStringLiteral("PDF Datei"));
  XKeys(QStringLiteral("Return"));
  ClickButton(Wizard, QStringLiteral("rbNrBoegen"));
  Retype(Find<QLineEdit>(Wizard, QStringLiteral("edNrBoegen")), Sheets);
  XKeys(QStringLiteral("Return"));
  auto* print = Find<QPushButton>(Wizard, QStringLiteral("cmdDrucken"));
  ASSERT_NE(print, nullptr);
  ASSERT_TRUE(WaitFor([&] { return print->isVisible(); })) << "Enter did not lead to the last page";
  XKeys(QStringLiteral("Return"));
  EXPECT_TRUE(WaitFor([&] { return !Wizard->isVisible(); })) << "Enter did not press \"Drucken\"";
}

struct Stopping
{
  const char* What;
  std::function<void(TDlgDruckAbbrechen*)> Stop;
};

} // namespace

TEST(Journey32PrintStoppedByKeyAndClose, EscapeAndClosingTheProgressWindowStopThePrint)
{
  WithNewAddressLabels([&](TMaster* m, TChild* c) {
    const TEtikett& sheet = c->Etikett();
    const int perSheet = sheet.AnzahlX * sheet.AnzahlY;
    ASSERT_GT(perSheet, 1);
    WithModal(
      [&] {
        ClickButton(m, QStringLiteral("cmdZaehlerfeld"));
        Click(c->MMWin->viewport(), At(c, sheet.Breite / 2, sheet.Hoehe / 2));
      },
      [](QWidget* dlg) {
        ExpectOnScreen(dlg, QStringLiteral("counter dialog"));
        ClickButton(dlg, QStringLiteral("BtnOK"));
      });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    auto* counter = dynamic_cast<TZaehlerfeld*>(c->ActiveDesign()->GetFigure(0));
    ASSERT_NE(counter, nullptr);
    const int32_t start = counter->Value;

    const std::vector<Stopping> ways = {
      {"Escape", [](TDlgDruckAbbrechen*) { XKeys(QStringLiteral("Escape")); }},
      {"the window system's close request", [](TDlgDruckAbbrechen* p) { XCloseRequest(p->winId()); }},
    };
    for (const Stopping& way : ways) {
      SCOPED_TRACE(way.What);
      const QString pdf = QDir(HomeFolder()).filePath(QStringLiteral("lang.pdf"));
      QPointer<TDlgDruckAbbrechen> progress;
      bool named = false, stopped = false, hadKeyboard = false, hiddenWhilePrinting = false;
      int32_t atStop = 0, highest = start;
      QTimer watch;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!named || !platform::ApplicationPrinter().Printing() || QApplication::activeModalWidget())
          return;
        if (!progress)
          for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TDlgDruckAbbrechen*>(w); p && p->isVisible())
              progress = p;
        if (!progress)
          return;
        highest = std::max(highest, counter->Value);
        if (stopped) {
          // Until the job has ended the window stays to say so.
          hiddenWhilePrinting |= !progress->isVisible();
          return;
        }
        // Well into the first sheet: the job prints.
        if (counter->Value < start + perSheet / 2)
          return;
        stopped = true;
        hadKeyboard = XKeyboardWindow() == progress->winId();
        SaveScreen(QStringLiteral("progress"));
        atStop = counter->Value;
        way.Stop(progress);
      });
      ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }));
      InTurn([] { XKeys(QStringLiteral("ctrl+p")); },
             {[](QWidget* wizard) { PrintSheetsWithEnter(wizard, QStringLiteral("500")); },
              [&](QWidget* save) {
                ExpectOnScreen(save, QStringLiteral("PDF file dialog"));
                Retype(Find<QLineEdit>(save, QStringLiteral("fileNameEdit")), pdf);
                named = true;
                watch.start(0);
                Key(Qt::Key_Return);
              }});
      ASSERT_TRUE(
        WaitFor([&] { return m->isEnabled() && !platform::ApplicationPrinter().Printing(); }, 240000));
      watch.stop();
      ASSERT_TRUE(stopped) << "the progress window did not show while the job printed";
      EXPECT_TRUE(hadKeyboard) << "the progress window did not have the keyboard";
      EXPECT_FALSE(hiddenWhilePrinting) << "the progress window went while the job printed on";
      EXPECT_LE(highest - atStop, perSheet) << "labels printed after the stop";
      EXPECT_FALSE(QFile::exists(pdf)) << "the stopped print wrote its file";
      EXPECT_EQ(counter->Value, start) << "the counter did not go back";
      EXPECT_TRUE(WaitFor([&] { return !progress; })) << "the progress window stayed";
      EXPECT_TRUE(WaitFor([&] { return XKeyboardWindow() == m->winId(); }))
        << "after the stop the keyboard is on window " << XKeyboardWindow() << ", not on the main window";
      QFile::remove(pdf);
    }
  });
}

} // namespace journeys_journey32_print_stopped_by_key_and_close_cases
