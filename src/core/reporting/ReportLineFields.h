#pragma once

#include <QString>

// The n-th TAB-separated field of a line, counted from 1, without surrounding blanks.
QString GetTabField(const QString &line, int n);
