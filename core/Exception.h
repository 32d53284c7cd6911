#pragma once

#include <QString>

#include <exception>

// The program's one exception type: a failure with a message meant for the
// user (already localised where it comes from a language text).
class Exception : public std::exception
{
public:
  explicit Exception(QString Message) : FMessage(std::move(Message)), FUtf8(FMessage.toUtf8()) {}

  const QString& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FUtf8.constData(); }

private:
  QString FMessage;
  QByteArray FUtf8;
};
