#include "core/reporting/ReportLineStore.h"

#include <algorithm>
#include <utility>

// An implicit treap: nodes are ordered by position, the subtree sizes give each node's position.
struct ReportLineStore::Node
{
    TReportLine line;
    Node *left = nullptr;
    Node *right = nullptr;
    Node *parent = nullptr;
    qsizetype count = 1;
    std::uint32_t priority = 0;
};

namespace {

using Node = ReportLineStore::Node;

qsizetype countOf(const Node *node)
{
    return node ? node->count : 0;
}

void update(Node *node)
{
    node->count = 1 + countOf(node->left) + countOf(node->right);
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
    if (countOf(node->left) < leftCount) {
        split(node->right, leftCount - countOf(node->left) - 1, node->right, right);
        update(node);
        left = node;
    } else {
        split(node->left, leftCount, left, node->left);
        update(node);
        right = node;
    }
    if (left)
        left->parent = nullptr;
    if (right)
        right->parent = nullptr;
}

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

void destroy(Node *node)
{
    // Iterative, so a degenerate shape cannot exhaust the stack.
    while (node) {
        if (node->left) {
            Node *left = node->left;
            node->left = left->right;
            left->right = node;
            node = left;
            continue;
        }
        Node *next = node->right;
        delete node;
        node = next;
    }
}

} // namespace

ReportLineStore::ReportLineStore() = default;

ReportLineStore::~ReportLineStore()
{
    destroy(m_root);
}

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

ReportLineStore::Handle ReportLineStore::insert(qsizetype position, TReportLine line)
{
    auto *node = new Node;
    node->line = std::move(line);
    node->priority = nextPriority();
    position = std::clamp<qsizetype>(position, 0, size());
    Node *left = nullptr;
    Node *right = nullptr;
    split(m_root, position, left, right);
    m_root = merge(merge(left, node), right);
    m_root->parent = nullptr;
    return node;
}

void ReportLineStore::remove(Handle handle)
{
    const qsizetype position = positionOf(handle);
    Node *left = nullptr;
    Node *middle = nullptr;
    Node *right = nullptr;
    split(m_root, position, left, middle);
    split(middle, 1, middle, right);
    delete middle;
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
}

qsizetype ReportLineStore::positionOf(Handle handle) const
{
    qsizetype position = countOf(handle->left);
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
    return nullptr;
}

const TReportLine &ReportLineStore::at(qsizetype position) const
{
    return handleAt(position)->line;
}

const TReportLine &ReportLineStore::lineOf(Handle handle)
{
    return handle->line;
}
