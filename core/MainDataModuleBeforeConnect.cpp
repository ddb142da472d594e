// Before each connection of the main data module: the database client must
// be there, then the connection takes the year database of KORV.INI.

#include "core/ErrorHandler.h"
#include "core/MainConnection.h"
#include "core/MainDataModule.h"
#include "platform/db/ClientLibrary.h"
#include "platform/messages/MessageService.h"

bool clientLibraryCheck(const std::function<bool()>& usable)
{
    if (usable())
        return true;
    msg::box(QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                            "(dbxfb.dll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                            "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será "
                            "finalizado."),
             QStringLiteral("Erro na Base de Dados"), msg::Icon::Error);
    // The connection attempt that follows fails and its caller reports it.
    errors::endProgram();
    return false;
}

db::ConnectionParams MainDataModule::prepareConnection()
{
    clientLibraryCheck(db::clientLibraryUsable);
    return mainConnectionParams();
}
