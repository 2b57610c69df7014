#pragma once

#include "core/reporting/ReportLine.h"

#include <QtGlobal>

#include <cstdint>

// An ordered sequence of report lines with cheap inserts and removals at any position and a
// stable handle per line whose position can be asked for. Report pages put lines at the top,
// in the middle and at a moving insert point, and strike lines by content, on pages that hold
// a hundred thousand lines; a plain array would make each of those linear.
class ReportLineStore
{
public:
    struct Node;
    using Handle = Node *;

    ReportLineStore();
    ~ReportLineStore();
    ReportLineStore(const ReportLineStore &) = delete;
    ReportLineStore &operator=(const ReportLineStore &) = delete;

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }

    // Inserts before the line at position; a position at or past the end appends.
    Handle insert(qsizetype position, TReportLine line);
    void remove(Handle handle);
    void removeAt(qsizetype position);
    void clear();

    qsizetype positionOf(Handle handle) const;
    Handle handleAt(qsizetype position) const;
    const TReportLine &at(qsizetype position) const;
    static const TReportLine &lineOf(Handle handle);

private:
    Node *m_root = nullptr;
    std::uint32_t m_seed = 0x9e3779b9u;

    std::uint32_t nextPriority();
};
