#pragma once
// Errors that handlers raise and the integer conversion of typed text.
#include <QString>
#include <exception>

namespace vcl {

// An error with a message for the user; one that escapes an event handler is reported by
// the application (see Dispatch) and the program goes on.
class Exception : public std::exception {
  public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

  private:
    QString message_;
    QByteArray utf8_;
};

class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// Accepts leading ASCII spaces, an optional sign, then decimal digits or hexadecimal
// digits after "$", "0x" or "0X", whose value must fit a signed 32-bit integer. Anything
// else (empty text, trailing blanks, other digits than ASCII, a fraction) raises an
// EConvertError whose message quotes the text.
int StrToInt(const QString& text);

}  // namespace vcl
