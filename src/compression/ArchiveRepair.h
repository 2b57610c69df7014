#pragma once

// Asks for an archive and checks it whole, repairing it when it is damaged; says how it went.
void FixCompressedFile();

#include <QString>
#include <QStringList>

// The message of a repair that left entries out (lost: names as the kit gives them, "?" for
// entries it could not name), naming the file that keeps the damaged original.
QString RepairLossText(const QString &archive, const QStringList &lost, const QString &kept);
