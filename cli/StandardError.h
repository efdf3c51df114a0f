#pragma once
#include "platform/StandardError.h"
