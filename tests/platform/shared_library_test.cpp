#include "platform/Modules.h"
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform_shared_library_test_cases {

using platform::SharedLibrary;
using platform::SharedLibraryError;

// A library opened on first use hands out its functions; the first name of
// the list that opens is taken.
TEST(SharedLibrary, ResolvesFunctionsOfTheFirstLibraryThatOpens)
{
  SharedLibrary Maths{"libquira-no-such-library.so.9", "libm.so.6"};
  double (*Cosine)(double) = nullptr;
  Maths.Resolve(Cosine, "cos");
  ASSERT_NE(Cosine, nullptr);
  EXPECT_EQ(Cosine(0.0), 1.0);
  EXPECT_DOUBLE_EQ(Cosine(M_PI), -1.0);
}

// What is missing is named in the error, and asking again fails the same
// way instead of crashing.
TEST(SharedLibrary, AMissingLibraryOrFunctionIsNamed)
{
  const struct
  {
    std::initializer_list<const char*> Names;
    const char* Symbol;
    const char* Named;
  } Cases[] = {
    {{"libquira-no-such-library.so.9"}, "cos", "libquira-no-such-library.so.9"},
    {{"libm.so.6"}, "quira_no_such_function", "quira_no_such_function"},
  };
  for (const auto& C : Cases) {
    SharedLibrary Library(C.Names);
    for (int Attempt = 0; Attempt < 2; ++Attempt) {
      void (*F)() = nullptr;
      try {
        Library.Resolve(F, C.Symbol);
        ADD_FAILURE() << C.Symbol << " resolved";
      } catch (const SharedLibraryError& E) {
        EXPECT_TRUE(E.Text.contains(QLatin1String(C.Named))) << E.Text.toStdString();
      }
      EXPECT_EQ(F, nullptr);
    }
  }
}

// The modules the program loads for the HTTP client and the secret store
// are built where it looks for them, and hand out their entry points.
TEST(SharedLibrary, TheProgramsModulesAreFound)
{
  SharedLibrary Http(platform::ModuleFiles("quira_http"));
  platform::HttpPostFunction Post = nullptr;
  EXPECT_NO_THROW(Http.Resolve(Post, platform::HttpPostSymbol));
  EXPECT_NE(Post, nullptr);
  SharedLibrary Keychain(platform::ModuleFiles("quira_keychain"));
  platform::KeychainFunction Job = nullptr;
  EXPECT_NO_THROW(Keychain.Resolve(Job, platform::KeychainSymbol));
  EXPECT_NE(Job, nullptr);
  // A request the module refuses comes back as its error, not as a throw.
  if (Post) {
    platform::HttpPostRequest R;
    R.Url = QStringLiteral("ftp://example.invalid/");
    QByteArray Reply;
    platform::HttpOutcome Failure;
    EXPECT_FALSE(Post(R, Reply, Failure));
    EXPECT_EQ(Failure.Failure, platform::HttpFailure::InvalidAddress);
    EXPECT_TRUE(Failure.Text.contains(QLatin1String("Invalid address"))) << Failure.Text.toStdString();
  }
}

} // namespace platform_shared_library_test_cases
