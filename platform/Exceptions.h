#pragma once
// The error classes every subsystem raises. Handlers let them leave; the application object
// shows their Message in the error box.
#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is not what a conversion accepts.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// An operating-system failure of a file operation; the message follows from the error number.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int errorCode);
  int ErrorCode() const noexcept { return errorCode_; }

 private:
  int errorCode_;
};

// The message an input/output error with this number carries.
std::string InOutErrorMessage(int errorCode);

// Floating-point faults, raised by testing operands or the <cfenv> flags, never by traps.
class EMathError : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};
