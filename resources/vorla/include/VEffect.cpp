// A Vorla effect project is built through this file: it takes in the project's ".k" source,
// which the build names with -DPLUGIN_NAME, and exports the class of that name.

#define VORLA_TEXT(text) #text
#define VORLA_SOURCE(name) VORLA_TEXT (name.k)

#include VORLA_SOURCE (PLUGIN_NAME)
#include "VEffect.h"
