/*
 * Keeps one report page's lines in compact tree nodes, so that inserting, removing and finding a
 * line by position take logarithmic time on average. Both inserts go through pack, which allocates
 * the node, and insertNode, which splits the tree at the position and merges the node in. A handle
 * points to the node and stays valid while other lines come and go; positionOf climbs from it,
 * handleAt descends to it. Folders and reasons are stored once, in a shared list.
 */
#include "core/reporting/ReportLineStore.h"

#include "core/reporting/ReportLineFields.h"
#include "platform/dosfs/DosNameFold.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

// An implicit treap: nodes are ordered by position, the subtree sizes give each node's position.
// A node's characters follow it in the same allocation: the name, the date, then the size text
// and the text when the line keeps its own; Latin-1 where every character allows it, else UTF-16.
struct ReportLineStore::Node
{
    // OwnSizeText and OwnText say that a text was stored, even an empty one; Folded says that the
    // rebuilt text goes through FoldDosName.
    enum Flag : quint8 {
        Wide = 1,
        IsFolder = 2,
        OwnSizeText = 4,
        OwnText = 8,
        Folded = 16,
    };

    qint64 size = 0;
    quint32 nameLength = 0;
    quint32 dateLength = 0;
    quint32 sizeTextLength = 0;
    quint32 textLength = 0;
    quint32 folder = 0;
    quint32 reason = 0;
    Node *left = nullptr;
    Node *right = nullptr;
    Node *parent = nullptr;
    quint32 count = 1;
    std::uint32_t priority = 0;
    quint8 flags = 0;

    // The allocation in pack is larger than the node; sizeof(Node) is a multiple of its alignment,
    // so UTF-16 characters may start right behind it.
    char *chars() { return reinterpret_cast<char *>(this + 1); }
    const char *chars() const { return reinterpret_cast<const char *>(this + 1); }
    QString piece(quint32 from, quint32 length) const
    {
        if (length == 0)
            return {};
        if (flags & Wide)
            return QString(reinterpret_cast<const QChar *>(chars()) + from, qsizetype(length));
        return QString::fromLatin1(chars() + from, qsizetype(length));
    }
    QString name() const { return piece(0, nameLength); }
    QString date() const { return piece(nameLength, dateLength); }
    QString sizeText() const
    {
        return flags & OwnSizeText ? piece(nameLength + dateLength, sizeTextLength)
                                   : QString::number(size);
    }
    QString ownText() const { return piece(nameLength + dateLength + sizeTextLength, textLength); }
};

namespace {

using Node = ReportLineStore::Node;

qsizetype countOf(const Node *node)
{
    return node ? qsizetype(node->count) : 0;
}

// Has to follow a change of children: positions rest on count, and positionOf on the parent links.
void update(Node *node)
{
    node->count = quint32(1 + countOf(node->left) + countOf(node->right));
    if (node->left)
        node->left->parent = node;
    if (node->right)
        node->right->parent = node;
}

// Splits into the first `leftCount` nodes and the rest.
void split(Node *node, qsizetype leftCount, Node *&left, Node *&right)
{
    if (!node) {
        left = right = nullptr;
        return;
    }
    // The node's own position is the size of its left subtree. With 2 nodes there and leftCount 4,
    // the node goes left and 4 - 2 - 1 = 1 more is taken from its right subtree.
    if (countOf(node->left) < leftCount) {
        split(node->right, leftCount - countOf(node->left) - 1, node->right, right);
        update(node);
        left = node;
    } else {
        split(node->left, leftCount, left, node->left);
        update(node);
        right = node;
    }
    // The split-off roots lose their old parent; the caller's update links them again where they
    // become children.
    if (left)
        left->parent = nullptr;
    if (right)
        right->parent = nullptr;
}

// Expects the nodes of left to come before those of right. The higher priority becomes the root,
// so random priorities keep the expected depth logarithmic.
Node *merge(Node *left, Node *right)
{
    if (!left || !right)
        return left ? left : right;
    if (left->priority > right->priority) {
        left->right = merge(left->right, right);
        update(left);
        return left;
    }
    right->left = merge(left, right->left);
    update(right);
    return right;
}

// pack builds the node by placement new in a larger raw block, so destructor and deallocation are
// separate steps here.
void freeNode(Node *node)
{
    node->~Node();
    ::operator delete(node);
}

bool fitsLatin1(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xff)
            return false;
    }
    return true;
}

void destroy(Node *node)
{
    // Iterative, so a degenerate shape cannot exhaust the stack.
    while (node) {
        // Rotates the left child up until the node has none, then frees it and moves right. Counts
        // and parent links go stale meanwhile, which does no harm as the whole tree goes.
        if (node->left) {
            Node *left = node->left;
            node->left = left->right;
            left->right = node;
            node = left;
            continue;
        }
        Node *next = node->right;
        freeNode(node);
        node = next;
    }
}

} // namespace

ReportLineStore::ReportLineStore(int page) : m_page(page) {}

ReportLineStore::~ReportLineStore()
{
    destroy(m_root);
}

// A seed of 0 would stay 0 for ever, so m_seed has to start non-zero.
std::uint32_t ReportLineStore::nextPriority()
{
    // xorshift32: cheap and good enough to keep the tree balanced.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    return m_seed;
}

qsizetype ReportLineStore::size() const
{
    return countOf(m_root);
}

// Gives equal texts one id. Texts stay until clear(), even when the last line using them is
// removed, so the ids in the nodes remain valid.
quint32 ReportLineStore::share(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // Takes up id 0, which stands for an empty text, so the first real text gets id 1.
    if (m_shared.isEmpty())
        m_shared.append(QString());
    const auto found = m_sharedIds.constFind(text);
    if (found != m_sharedIds.cend())
        return found.value();
    const auto id = quint32(m_shared.size());
    m_shared.append(text);
    m_sharedIds.insert(text, id);
    return id;
}

// A null sizeText or text means that it can be rebuilt. The returned node belongs to no tree until
// insertNode links it.
ReportLineStore::Node *ReportLineStore::pack(const TReportLine &values, const QString *sizeText,
                                             const QString *text, bool folded)
{
    const QString none;
    const QString &ownSize = sizeText ? *sizeText : none;
    const QString &ownText = text ? *text : none;
    // One character above 0xFF in one piece makes the whole block wide: 28 characters take 28
    // bytes, or 56 when wide.
    const bool wide = !fitsLatin1(values.Name) || !fitsLatin1(values.Date) || !fitsLatin1(ownSize)
                      || !fitsLatin1(ownText);
    const qsizetype length =
        values.Name.size() + values.Date.size() + ownSize.size() + ownText.size();
    void *memory = ::operator new(sizeof(Node) + size_t(length) * (wide ? 2 : 1));
    auto *node = new (memory) Node;
    node->size = values.Size;
    node->nameLength = quint32(values.Name.size());
    node->dateLength = quint32(values.Date.size());
    node->sizeTextLength = quint32(ownSize.size());
    node->textLength = quint32(ownText.size());
    node->folder = share(values.Folder);
    node->reason = share(values.Reason);
    node->priority = nextPriority();
    node->flags = quint8((wide ? Node::Wide : 0) | (values.IsFolder ? Node::IsFolder : 0)
                         | (sizeText ? Node::OwnSizeText : 0) | (text ? Node::OwnText : 0)
                         | (folded ? Node::Folded : 0));
    char *out = node->chars();
    for (const QString *piece : {&values.Name, &values.Date, &ownSize, &ownText}) {
        if (wide) {
            std::memcpy(out, piece->constData(), size_t(piece->size()) * 2);
            out += piece->size() * 2;
        } else {
            for (QChar c : *piece)
                *out++ = char(c.unicode());
        }
    }
    return node;
}

ReportLineStore::Handle ReportLineStore::insertNode(qsizetype position, Node *node)
{
    // A position past either end inserts at that end.
    position = std::clamp<qsizetype>(position, 0, size());
    Node *left = nullptr;
    Node *right = nullptr;
    split(m_root, position, left, right);
    m_root = merge(merge(left, node), right);
    m_root->parent = nullptr;
    return node;
}

ReportLineStore::Handle ReportLineStore::insert(qsizetype position, const TReportLine &line)
{
    const bool hasValues = !line.Name.isEmpty() || !line.Folder.isEmpty();
    const bool laidOut = m_page >= 0 && m_page < kReportPageCount;
    // The text is dropped when the values rebuild it character for character, plain or folded;
    // otherwise the last return keeps it whole.
    if (hasValues && laidOut) {
        const QString built = BuildReportLineText(
            line.Name, line.Folder, QString::number(line.Size), line.Date, line.Reason, m_page);
        if (built == line.Text)
            return insertNode(position, pack(line, nullptr, nullptr, false));
        if (FoldDosName(built) == line.Text)
            return insertNode(position, pack(line, nullptr, nullptr, true));
    }
    return insertNode(position, pack(line, nullptr, &line.Text, false));
}

// No text is compared here: the line shows what the values give. Size 1500 with "1500" stores no
// size text, while "1,500" is kept beside the value.
ReportLineStore::Handle ReportLineStore::insertFromValues(qsizetype position,
                                                          const TReportLine &values,
                                                          const QString &sizeText, bool folded)
{
    const bool ownSize = sizeText != QString::number(values.Size);
    return insertNode(position, pack(values, ownSize ? &sizeText : nullptr, nullptr, folded));
}

void ReportLineStore::remove(Handle handle)
{
    const qsizetype position = positionOf(handle);
    Node *left = nullptr;
    Node *middle = nullptr;
    Node *right = nullptr;
    // Cuts out the one node at the position; the other nodes are relinked, not moved.
    split(m_root, position, left, middle);
    split(middle, 1, middle, right);
    freeNode(middle);
    m_root = merge(left, right);
    if (m_root)
        m_root->parent = nullptr;
}

void ReportLineStore::removeAt(qsizetype position)
{
    remove(handleAt(position));
}

void ReportLineStore::clear()
{
    destroy(m_root);
    m_root = nullptr;
    m_shared.clear();
    m_sharedIds.clear();
}

qsizetype ReportLineStore::positionOf(Handle handle) const
{
    qsizetype position = countOf(handle->left);
    // Climbing from a right child passes the parent and its left subtree. For the root's right
    // child with 1 node on its left, and 3 nodes left of the root, the position is 1 + 3 + 1 = 5.
    for (const Node *node = handle; node->parent; node = node->parent) {
        if (node == node->parent->right)
            position += countOf(node->parent->left) + 1;
    }
    return position;
}

ReportLineStore::Handle ReportLineStore::handleAt(qsizetype position) const
{
    Node *node = m_root;
    while (node) {
        const qsizetype leftCount = countOf(node->left);
        if (position < leftCount) {
            node = node->left;
        } else if (position == leftCount) {
            return node;
        } else {
            position -= leftCount + 1;
            node = node->right;
        }
    }
    // Reached for a position outside 0 to size() - 1; at, textAt and removeAt use the result
    // directly, so their callers have to stay in range.
    return nullptr;
}

TReportLine ReportLineStore::at(qsizetype position) const
{
    return lineOf(handleAt(position));
}

TReportLine ReportLineStore::lineOf(Handle handle) const
{
    TReportLine line;
    line.Name = handle->name();
    line.Folder = m_shared.value(handle->folder);
    line.Size = handle->size;
    line.Date = handle->date();
    line.Reason = m_shared.value(handle->reason);
    line.IsFolder = handle->flags & Node::IsFolder;
    line.Text = textOf(handle);
    return line;
}

QString ReportLineStore::textAt(qsizetype position) const
{
    return textOf(handleAt(position));
}

QString ReportLineStore::textOf(Handle handle) const
{
    if (handle->flags & Node::OwnText)
        return handle->ownText();
    const QString text =
        BuildReportLineText(handle->name(), m_shared.value(handle->folder), handle->sizeText(),
                            handle->date(), m_shared.value(handle->reason), m_page);
    // Folds after the cut to the shown length, the same order insert uses for its comparison.
    return handle->flags & Node::Folded ? FoldDosName(text) : text;
}
