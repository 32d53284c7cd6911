#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace core_command_wrapper_test_cases {

// A failing command shows one error box with the "IDS_ERROR" text, a line
// break and the message; a command that runs through shows nothing.
TEST(CommandWrapper, ExceptionBecomesOneErrorBox)
{
  FakeServices fakes;
  int ran = 0;
  EXPECT_TRUE(RunCommand([&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());

  struct Case
  {
    std::function<void()> Body;
    QString Message;
  };
  const Case cases[] = {
      {[] { throw Exception(QStringLiteral("Datei fehlt")); }, QStringLiteral("Datei fehlt")},
      {[] { throw std::runtime_error("plain failure"); }, QStringLiteral("plain failure")},
  };
  for (const Case& c : cases) {
    fakes.Messages->Clear();
    EXPECT_FALSE(RunCommand(c.Body));
    ASSERT_EQ(fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(fakes.Messages->Shown[0].Type, platform::MsgType::Error);
    EXPECT_EQ(fakes.Messages->Shown[0].Text, GetLangText("IDS_ERROR") + "\r\n" + c.Message);
  }
}
} // namespace core_command_wrapper_test_cases
