/*
 * Moves the effective identity of the process from root to "nobody" and back. The constructor
 * saves the supplementary groups and then gives up groups, group and user in that order; the
 * destructor takes them back starting with the user. handOver() has to come before the switch,
 * because changing owners needs root. For a process that is not root, all of it does nothing.
 */
#include "support/OrdinaryUser.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Account
{
    uid_t uid = 0;
    gid_t gid = 0;
};

// An entry with user id 0 is refused, since switching to it would keep root's rights.
bool nobodyAccount(Account *account)
{
    const struct passwd *entry = ::getpwnam("nobody");
    if (!entry || entry->pw_uid == 0)
        return false;
    *account = {entry->pw_uid, entry->pw_gid};
    return true;
}

// Reads errno as it stands, so call it before any other system call can change it.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

OrdinaryUser::OrdinaryUser()
{
    if (::geteuid() != 0)
        return;
    Account nobody;
    if (!nobodyAccount(&nobody)) {
        m_unavailable = QStringLiteral("running as root, and there is no user \"nobody\"");
        return;
    }
    // A size of 0 only asks for the number of groups; a failure, -1, leaves the list empty.
    const int count = ::getgroups(0, nullptr);
    m_groups.resize(size_t(std::max(count, 0)));
    if (count > 0 && ::getgroups(count, m_groups.data()) != count)
        m_groups.clear();
    // The user goes last: without root's effective id the process could no longer change its
    // groups. The chain stops at the first failure, so the process is still root in the branch
    // below and can undo the earlier steps.
    if (::setgroups(1, &nobody.gid) != 0 || ::setegid(nobody.gid) != 0
        || ::seteuid(nobody.uid) != 0) {
        // The error text is taken before the undoing calls, which may set errno themselves.
        m_unavailable =
            QStringLiteral("running as root, and cannot become \"nobody\": ") + errnoText();
        ::setegid(0);
        ::setgroups(m_groups.size(), m_groups.data());
        return;
    }
    m_switched = true;
}

OrdinaryUser::~OrdinaryUser()
{
    // Without a switch there is nothing to undo. When the way back fails the process aborts, so no
    // later test runs under the wrong user.
    if (!m_switched)
        return;
    // Back to root: the effective user first, which gives the right to set the groups again.
    if (::seteuid(0) != 0 || ::setegid(0) != 0
        || ::setgroups(m_groups.size(), m_groups.data()) != 0)
        std::abort();
}

bool OrdinaryUser::handOver(const QString &hostFolder, QString *why)
{
    if (::geteuid() != 0)
        return true;
    Account nobody;
    if (!nobodyAccount(&nobody)) {
        *why = QStringLiteral("running as root, and there is no user \"nobody\"");
        return false;
    }
    QStringList paths{hostFolder};
    QDirIterator entries(hostFolder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        paths.append(entries.next());
    for (const QString &path : paths) {
        // lchown changes a symbolic link itself, not the file it points to, which may lie outside
        // the tree.
        if (::lchown(QFile::encodeName(path).constData(), nobody.uid, nobody.gid) != 0) {
            *why = QStringLiteral("cannot give ") + path + QStringLiteral(" to \"nobody\": ")
                   + errnoText();
            return false;
        }
    }
    // The folders above: a temporary drive folder is opened for passing through; any other
    // folder is left as it is and must let others pass already.
    for (QFileInfo above(QFileInfo(hostFolder).absolutePath()); !above.isRoot();
         above = QFileInfo(above.absolutePath())) {
        struct stat st;
        const QByteArray path = QFile::encodeName(above.absoluteFilePath());
        if (::stat(path.constData(), &st) != 0)
            return false;
        // Passing through a folder needs only its execute bit for others, not the read bit.
        if (st.st_mode & S_IXOTH)
            continue;
        // The mask drops the file type and keeps the permission bits: 0700 becomes 0701.
        if (!above.fileName().startsWith(QLatin1String("koravine-drives-"))
            || ::chmod(path.constData(), (st.st_mode & 07777) | S_IXOTH) != 0) {
            *why = QStringLiteral("\"nobody\" may not pass through ") + above.absoluteFilePath();
            return false;
        }
    }
    return true;
}
