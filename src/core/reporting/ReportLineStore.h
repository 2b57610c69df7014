#pragma once

#include "core/reporting/ReportLine.h"

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <cstdint>

// An ordered sequence of report lines with cheap inserts and removals at any position and a
// stable handle per line whose position can be asked for. Report pages put lines at the top,
// in the middle and at a moving insert point, and strike lines by content, on pages that hold
// a hundred thousand lines; a plain array would make each of those linear.
//
// A run puts a line on a page for every file it copies, so a line is kept small: its values
// packed in one block, folders and reasons shared by the lines that name them, and its text
// made again from the values whenever it is asked for, unless the values do not give it.
class ReportLineStore
{
public:
    struct Node;
    using Handle = Node *;

    // The page whose layout the texts follow; any other number keeps every text as given.
    explicit ReportLineStore(int page = -1);
    ~ReportLineStore();
    ReportLineStore(const ReportLineStore &) = delete;
    ReportLineStore &operator=(const ReportLineStore &) = delete;

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }

    // Inserts before the line at position; a position at or past the end appends.
    Handle insert(qsizetype position, const TReportLine &line);
    // A line whose text is the one its values give, the size shown as sizeText; folded: with
    // ASCII letters folded. The line's Text is not read.
    Handle insertFromValues(qsizetype position, const TReportLine &values, const QString &sizeText,
                            bool folded);
    void remove(Handle handle);
    void removeAt(qsizetype position);
    void clear();

    qsizetype positionOf(Handle handle) const;
    Handle handleAt(qsizetype position) const;
    TReportLine at(qsizetype position) const;
    TReportLine lineOf(Handle handle) const;
    QString textAt(qsizetype position) const;
    QString textOf(Handle handle) const;

private:
    Node *m_root = nullptr;
    std::uint32_t m_seed = 0x9e3779b9u;
    int m_page;
    // Folders and reasons, each kept once; 0 stands for none.
    QList<QString> m_shared;
    QHash<QString, quint32> m_sharedIds;

    std::uint32_t nextPriority();
    quint32 share(const QString &text);
    Handle insertNode(qsizetype position, Node *node);
    Node *pack(const TReportLine &values, const QString *sizeText, const QString *text,
               bool folded);
};
