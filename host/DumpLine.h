// One dump's line on the output stream, kept apart from the host so that
// only this unit and the dumps themselves compile the JSON library.
#pragma once
#include <string>

#include "Host.h"

// The JSON text (keys sorted, invalid UTF-8 replaced) of what `fn` gives for
// `argument`; when it throws, {"dump": NAME, "error": WHAT} instead.
std::string dumpLine(const Host::DumpFn& fn, const std::string& name, const std::string& argument);
