// The desktop's secret store through QtKeychain: loaded by the program when
// a password is first read or kept (platform/Modules.h).
#include "platform/Modules.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

#include <type_traits>

namespace {

// Waits for the job in a local loop.
platform::KeychainResult RunJob(QKeychain::Job& Job)
{
  // The job lives on the caller's stack, so it must not delete itself once finished.
  Job.setAutoDelete(false);
  QEventLoop Loop;
  bool Done = false;
  QObject::connect(&Job, &QKeychain::Job::finished, &Loop, [&] {
    Done = true;
    Loop.quit();
  });
  Job.start();
  // If finished fires during start(), the quit has already passed, and the loop would wait without
  // end.
  if (!Done)
    Loop.exec(QEventLoop::ExcludeUserInputEvents);
  switch (Job.error()) {
  case QKeychain::NoError: return platform::KeychainResult::Done;
  case QKeychain::EntryNotFound: return platform::KeychainResult::NotFound;
  default: return platform::KeychainResult::Failed;
  }
}

} // namespace

extern "C" Q_DECL_EXPORT platform::KeychainResult QuiraKeychainJob(platform::KeychainJob Job, const QString& Service,
                                                                   const QString& Key, QString& Value)
{
  // Keeps the exported signature in step with the KeychainFunction type the program calls it
  // through.
  static_assert(std::is_same_v<decltype(&QuiraKeychainJob), platform::KeychainFunction>);
  switch (Job) {
  case platform::KeychainJob::Read: {
    QKeychain::ReadPasswordJob J(Service);
    J.setKey(Key);
    const platform::KeychainResult R = RunJob(J);
    if (R == platform::KeychainResult::Done)
      Value = J.textData();
    return R;
  }
  case platform::KeychainJob::Write: {
    QKeychain::WritePasswordJob J(Service);
    J.setKey(Key);
    J.setTextData(Value);
    return RunJob(J);
  }
  case platform::KeychainJob::Erase: {
    QKeychain::DeletePasswordJob J(Service);
    J.setKey(Key);
    return RunJob(J);
  }
  }
  // Reached only for a Job outside the three cases above.
  return platform::KeychainResult::Failed;
}
