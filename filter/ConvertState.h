#pragma once
// The masking state lives with the masking routine, which the chat relay shares.

#include "wordmask/ConvertState.h"
