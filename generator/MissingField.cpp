/*
 * Raises the missing-column error, naming the field, as std::runtime_error.
 */
#include "generator/MissingField.h"

#include <stdexcept>

void throwMissingField(const QString& name)
{
    throw std::runtime_error(QStringLiteral("O Campo \"%1\" não foi encontrado.").arg(name).toStdString());
}
