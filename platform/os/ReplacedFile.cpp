#include "platform/os/ReplacedFile.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

// The login name of a user; its number when the system knows no name.
QString userName(uid_t user)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("nº %1").arg(user);
}

const QString AndRunAgain = QStringLiteral(" e volte a executar a rotina.");

} // namespace

void takeAttributesOf(const struct stat& replaced, int fd)
{
    // Owner and group where this process may give both; else the group
    // alone, which any owner may give when it belongs to it.
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), replaced.st_gid);
    // After the owner: a change of owner clears the set-id bits.
    (void)::fchmod(fd, replaced.st_mode & 07777);
}

QString notReplaceableSentence(const struct stat& replaced)
{
    const uid_t writer = ::geteuid();
    if (replaced.st_uid == writer && (replaced.st_mode & S_IWUSR) == 0)
        return QStringLiteral("O arquivo já existe e é somente leitura. Para que ele seja substituído, retire dele a "
                              "marca de somente leitura (dê ao dono permissão de gravação no arquivo) ou remova-o da "
                              "pasta,")
            + AndRunAgain;
    if (replaced.st_uid != writer)
        return QStringLiteral("O arquivo já existe, pertence ao usuário %1 e este usuário (%2) não tem permissão de "
                              "gravação nele. Para que ele seja substituído, peça ao administrador do computador que "
                              "devolva o arquivo ao dono da pasta ou dê a este usuário permissão de gravação nele, ou "
                              "remova-o da pasta,")
                   .arg(userName(replaced.st_uid), userName(writer))
            + AndRunAgain;
    return QStringLiteral("O arquivo já existe e este usuário não tem permissão de gravação nele. Para que ele seja "
                          "substituído, dê a este usuário permissão de gravação no arquivo ou remova-o da pasta,")
        + AndRunAgain;
}
