#pragma once

#include <QString>

// The data type of the program's own drags between its lists; drags that lack it, from
// another program, are refused.
extern const QString kListDragType;
