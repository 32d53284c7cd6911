/*
 * Runs a command body and turns the exceptions it knows into an error box of the "IDS_ERROR" text
 * and the message, reporting whether the body finished.
 */
#include "core/ui/CommandWrapper.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "platform/Services.h"

#include <exception>
#include <new>

QString CommandErrorText(const QString& Message)
{
  return GetLangText("IDS_ERROR") + QStringLiteral("\r\n") + Message;
}

void ShowCommandError(const QString& Message) { platform::ShowError(CommandErrorText(Message)); }

bool RunCommand(const std::function<void()>& Body)
{
  try {
    Body();
    return true;
  } catch (const Exception& E) {
    ShowCommandError(E.Message());
  } catch (const platform::PrinterError& E) {
    ShowCommandError(PrinterErrorText(E));
  } catch (const std::bad_alloc&) {
    ShowCommandError(QStringLiteral("Out of memory"));
  } catch (const std::exception& E) {
    ShowCommandError(QString::fromUtf8(E.what()));
  }
  return false;
}
