#pragma once

#include <QString>

// A column asked for by name that the rows at hand do not have (a source
// query without it, a layout's own dataset): "O Campo "<name>" não foi
// encontrado.", raised as std::runtime_error.
[[noreturn]] void throwMissingField(const QString& name);
