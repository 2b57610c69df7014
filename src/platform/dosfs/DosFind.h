#pragma once

#include <QList>
#include <QString>

struct TSearchRec
{
    QString Name;
    qint64 Size = 0;
    qint32 Time = 0; // DOS date-time
    int Attr = 0;
    // Hidden, system and archive are not read yet (Reading::AttributesOnDemand): Attr holds the
    // folder and read-only bits and the hidden bit of a name that begins with ".", and
    // DosFs::completeAttributes gives the rest.
    bool AttrPending = false;
};

// Find-first/find-next over a DOS folder. The folder is read once, at findFirst, so the
// caller may create and delete files in it while it walks the entries.
class DosFinder
{
public:
    // What a search reads of each entry; the entries found are the same but where told.
    enum class Reading {
        Everything,
        // Folders alone are found: a file is passed by without a status call wherever the
        // folder's listing names its kind.
        FoldersOnly,
        // The user.DOSATTRIB of an entry is read only where the mask needs hidden or system
        // to decide; elsewhere the entry comes with AttrPending.
        AttributesOnDemand,
    };

    // 0 when an entry was found, 18 when none matches, 3 path not found, 5 folder not
    // readable, 15 invalid drive. Files are always found; hidden (2), system (4) and folder
    // (16) entries only when attrMask asks for them. Entries come sorted by name without
    // regard to case. Links to folders, FIFOs, sockets and devices are never found; a link
    // to a file is found as that file.
    int findFirst(const QString &dosPathWithMask, int attrMask, TSearchRec &rec,
                  Reading reading = Reading::Everything);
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
