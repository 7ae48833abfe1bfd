// The Windows operations the program calls, by their Windows names.
#pragma once

#include "win16/types.h"
#include "win16/messages.h"
#include "win16/styles.h"
#include "win16/kernel.h"
#include "win16/user.h"
#include "win16/gdi.h"
