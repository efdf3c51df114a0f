#pragma once
// The user's regional decimal separator, which the float-to-text conversion writes. It is read
// at start-up and again whenever the user changes the regional settings.

char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Reads the separator from the user's locale (on Windows LOCALE_SDECIMAL; elsewhere '.').
void ReadRegionalSettings();
