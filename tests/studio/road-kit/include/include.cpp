/*
 * Defines the static lock that all Console objects share, once.
 */
#include "Console.h"

vorla::Lock vorla::Console::_lock;
