#pragma once

#include <QString>

// The user configuration of the product family (KORV.INI, section [KORV])
// and the folders built from it. Nothing is cached: every lookup reads the
// file again, so a changed file takes effect at the next lookup. The program
// never writes the file.

// The value of an environment variable; "" when it is not set.
QString envVarValue(const QString& name);

// The folder, ending in a separator, in which KORV.INI is to be read: the
// program folder, or in terminal-services mode (TERMINAL_SERVICES=S in the
// program folder's KORV.INI) the per-user folder <APPDATA>/Vantorel/KORV_8/,
// to which the file is copied the first time. Without APPDATA the per-user
// folder lies in the platform's per-user configuration folder. When the
// per-user folder cannot be created or filled, the program folder.
// Installs the application-wide error handler first.
QString userIniPath(const QString& fileName = QStringLiteral("KORV.INI"));

// The KORV.INI to read (in the folder above, found without regard to case).
QString userConfigFile();

// The text up to the first "KORV_8" (any case) followed by "KORV_8" in
// capitals; a text without it is its own product root.
QString productRoot(const QString& folder);

// The folder or database path of a path code (any case):
//  "B"   the year database folder (server mode: "server:" + path as the
//        server sees it, with "/" when SO_Servidor is LINUX, else "\");
//  "D"   the year data folder;
//  "TD"  the table-definition folder (<product root>\TABDEF\);
//  "RTM" the report-template folder, created when missing (AppError
//        "Não é possível criar o diretório: <folder>" when it cannot be).
// A configured folder keeps its own separator style. Other codes give "".
// The folders of this machine never depend on the working folder: a relative
// folder key (Caminho_Base_Dados without a server, Diretorio_Servidor and
// Diretorio_Servidor_TABDEF with one), or an empty Diretorio_Servidor, is
// taken in the program folder, where KORV.INI lies. The server's path of "B"
// goes to the server as written. AppError, naming the file, the key and what
// it takes, for a Caminho_Base_Dados left empty without a server and, on a
// system other than Windows, for a folder written for Windows (a drive
// letter, a "\\server\" share).
// A KORV.INI that is there but cannot be read raises AppError naming it and
// the reason (a missing one reads as empty).
QString folderByCode(const QString& code);

// Whether a value of SO_Servidor (as KORV.INI gives it, blanks dropped)
// makes "/" the separator of the server's paths: LINUX exactly, in
// capitals; any other value, or none, is taken for a Windows server ("\").
bool isLinuxServerSystem(const QString& value);

// Where the year data folder ("D") comes from, said after a failure on a
// data folder that is not there: the KORV.INI key that gives it
// (Diretorio_Servidor with a server, Caminho_Base_Dados without), what the
// file says in it (nothing, a relative folder taken in the program folder,
// or a folder) and what the key takes. Raises AppError as `folderByCode`.
QString dataFolderOrigin();

// The KORV.INI to read, checked before the database path is built from it:
// AppError naming the absolute paths looked at when the program folder or the
// file is not there, or when the file leaves out the fiscal year (`Ano`) or
// the database folder (`Caminho_Base_Dados`), and naming the file and the
// system's reason when it is there but cannot be read. Without this, an
// empty path would reach the database as a relative one ("ARQ/KORV.FDB").
QString requireUserConfigFile();
