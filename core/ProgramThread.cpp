/*
 * Compares the calling thread with the application object's thread, and answers true while no
 * application object exists.
 */
#include "core/ProgramThread.h"

#include <QCoreApplication>
#include <QThread>

bool OnProgramThread()
{
  const QCoreApplication* App = QCoreApplication::instance();
  return !App || QThread::currentThread() == App->thread();
}
