/*
 * Generates the C functions through which a host runs MyEffect.
 */
#include "MyEffect.h"

EXPORT_EFFECT (MyEffect)
