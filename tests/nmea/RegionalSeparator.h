#pragma once
// Sets the regional decimal separator for one test and puts the previous one back.
#include "platform/Regional.h"

class RegionalSeparator {
 public:
  explicit RegionalSeparator(char separator) : saved_(DecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  ~RegionalSeparator() { SetDecimalSeparator(saved_); }
  RegionalSeparator(const RegionalSeparator&) = delete;
  RegionalSeparator& operator=(const RegionalSeparator&) = delete;

 private:
  char saved_;
};
