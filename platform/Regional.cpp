/*
 * Keeps the separator in one process-wide variable, '.' until set.
 */
#include "platform/Regional.h"

namespace {
char gDecimalSeparator = '.';
}

char DecimalSeparator() { return gDecimalSeparator; }

void SetDecimalSeparator(char separator) { gDecimalSeparator = separator; }
