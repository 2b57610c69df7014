#pragma once

#include <QList>
#include <QString>

struct TSearchRec
{
    QString Name;
    qint64 Size = 0;
    qint32 Time = 0; // DOS date-time
    int Attr = 0;
};

// Find-first/find-next over a DOS folder. The folder is read once, at findFirst, so the
// caller may create and delete files in it while it walks the entries.
class DosFinder
{
public:
    // 0 when an entry was found, 18 when none matches, 3 path not found, 5 folder not
    // readable, 15 invalid drive. Files are always found; hidden (2), system (4) and folder
    // (16) entries only when attrMask asks for them. Entries come sorted by name without
    // regard to case. Links to folders, FIFOs, sockets and devices are never found; a link
    // to a file is found as that file.
    int findFirst(const QString &dosPathWithMask, int attrMask, TSearchRec &rec);
    int findNext(TSearchRec &rec);
    void close();

    // The entries of the folder the search passed over for their kind (links to folders,
    // links that lead nowhere, FIFOs, sockets, devices) or their name (holding a backslash, no
    // UTF-8), as far as the mask takes them; sorted like the entries.
    const QStringList &passedOver() const { return m_passedOver; }

private:
    QList<TSearchRec> m_entries;
    QStringList m_passedOver;
    qsizetype m_next = 0;
};
