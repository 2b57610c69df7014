#pragma once

#include <QString>
#include <QtGlobal>

#include <ctime>
#include <functional>

struct zip;
struct zip_source;

// What a new entry is made from: a host file, with the time and DOS attributes it gets.
struct ZipEntryInput
{
    QString hostPath;
    qint64 size = 0;    // the bytes taken from the file, at most
    time_t mtime = 0;   // the entry's time
    int attributes = 0; // DOS attribute bits
    int hostSystem = 0; // the host system byte the attributes are stored with
    // Called when libzip starts reading the file (once); false cancels the write.
    std::function<bool()> started;
    // Called after every block; false cancels the write.
    std::function<bool(qint64 done)> progressed;
};

// A source that reads the file itself and reports input.mtime through its stat. An entry gets
// its time only this way: with libzip 1.7.3 a time set afterwards (zip_file_set_mtime,
// zip_file_set_dostime) gives a ZipCrypto entry a wrong password check byte.
zip_source *createZipEntrySource(zip *archive, ZipEntryInput input);
