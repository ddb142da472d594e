#include "platform/OutOfMemory.h"

#include "platform/Error.h"

#include <new>
#include <stdexcept>

QString outOfMemorySentence()
{
    return QStringLiteral("Não há memória suficiente.");
}

bool isOutOfMemory(const std::exception& error)
{
    return dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error);
}

QString exceptionText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    if (isOutOfMemory(error))
        return outOfMemorySentence();
    return QString::fromUtf8(error.what());
}

QString exceptionText(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return exceptionText(e);
    } catch (...) {
    }
    return QStringLiteral("Erro desconhecido.");
}
