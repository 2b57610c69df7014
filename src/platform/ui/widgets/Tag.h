#pragma once

#include <QObject>
#include <QVariant>

// A control's spare integer, where the program keeps small pieces of state beside the control.
inline int Tag(const QObject *object)
{
    return object->property("tag").toInt();
}

inline void SetTag(QObject *object, int value)
{
    object->setProperty("tag", value);
}
