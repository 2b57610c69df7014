#pragma once

#include <QString>

#include <sys/types.h>

#include <vector>

// Root passes every permission check, so the calls of a test about what a permission refuses
// run as an ordinary user. While an OrdinaryUser lives, a process that runs as root has the
// effective user and groups of "nobody" (its real user stays root, so it switches back); a
// process that runs as an ordinary user stays as it is.
class OrdinaryUser
{
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

    // Empty while the calls run as an ordinary user; otherwise why they cannot, for the skip.
    const QString &unavailable() const { return m_unavailable; }

    // Run as root before the switch: gives a host folder tree to "nobody" and opens the
    // temporary folder above it (one of TempDrives) for passing through. False, with why,
    // when the tree cannot be reached by that user.
    static bool handOver(const QString &hostFolder, QString *why);

private:
    bool m_switched = false;
    std::vector<gid_t> m_groups;
    QString m_unavailable;
};
