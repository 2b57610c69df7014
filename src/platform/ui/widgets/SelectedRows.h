#pragma once

#include <QList>

class QItemSelectionModel;

// The rows a selection holds, each once, from top to bottom; none without a selection model.
QList<int> SelectedRows(const QItemSelectionModel *selection);
