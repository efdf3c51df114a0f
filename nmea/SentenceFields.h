#pragma once
// The number fields of the receiver's sentences written into a SentenceBuffer, each the same text
// as its append to a string (FieldTexts.h, ReceiverFix.h, StandardSentences.h).
#include "nmea/SentenceBuffer.h"

// AppendSpeedText's text.
void PutSpeed(SentenceBuffer& text, double speed);

// AppendStandardCourseText's text.
void PutStandardCourse(SentenceBuffer& text, double course);

// The track's altitude in feet as AppendAltitudeText writes it: nothing when kMissingField.
void PutAltitude(SentenceBuffer& text, double altitude);

// AppendDopText's text.
void PutDop(SentenceBuffer& text, double dop);
