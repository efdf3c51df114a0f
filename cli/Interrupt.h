#pragma once
#include "platform/Interrupt.h"
