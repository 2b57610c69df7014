/*
 * Feeds a host file to libzip through one callback. Each command arrives there with the same
 * SourceState, which carries the input, the descriptor, the byte count and the last error from one
 * command to the next. A failing open, read or stat stores its error and returns -1, and libzip
 * then fetches the details with ZIP_SOURCE_ERROR. The state lives until ZIP_SOURCE_FREE.
 */
#include "platform/zipkit/ZipEntrySource.h"

#include <QFile>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct SourceState
{
    ZipEntryInput input;
    int fd = -1;
    qint64 done = 0;
    bool startReported = false;
    zip_error_t error;
};

zip_int64_t fail(SourceState *state, int zipError, int systemError = 0)
{
    zip_error_set(&state->error, zipError, systemError);
    return -1;
}

zip_int64_t openFile(SourceState *state)
{
    // The flag outlives a close, so opening the source again does not call started a second time,
    // while the byte count does start again from 0.
    if (!state->startReported) {
        state->startReported = true;
        if (state->input.started && !state->input.started())
            return fail(state, ZIP_ER_CANCELLED);
    }
    const QByteArray path = QFile::encodeName(state->input.hostPath);
    // O_CLOEXEC keeps the descriptor out of programs this process starts.
    state->fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (state->fd < 0)
        return fail(state, ZIP_ER_OPEN, errno);
    state->done = 0;
    return 0;
}

zip_int64_t readFile(SourceState *state, void *data, zip_uint64_t length)
{
    const qint64 left = state->input.size - state->done;
    // A block is limited by the buffer, by 1 MiB and by what is left of input.size, so a file that
    // has grown is not read beyond the size given. With 1,500,000 bytes and a large buffer the
    // reads are 1,048,576, then 451,424, then 0, which tells libzip the data has ended.
    const size_t wanted = size_t(qMin<qint64>(left, qint64(qMin<zip_uint64_t>(length, 1 << 20))));
    ssize_t got = 0;
    do {
        // A read interrupted by a signal is no error and is tried again.
        got = wanted > 0 ? ::read(state->fd, data, wanted) : 0;
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return fail(state, ZIP_ER_READ, errno);
    state->done += got;
    // The closing read of 0 bytes is reported too, with an unchanged count.
    if (state->input.progressed && !state->input.progressed(state->done))
        return fail(state, ZIP_ER_CANCELLED);
    return got;
}

void closeFile(SourceState *state)
{
    if (state->fd >= 0)
        ::close(state->fd);
    // ZIP_SOURCE_FREE closes once more; the -1 keeps it from closing a descriptor number that may
    // by then belong to another file.
    state->fd = -1;
}

zip_int64_t statFile(SourceState *state, void *data, zip_uint64_t length)
{
    if (length < sizeof(zip_stat_t))
        return fail(state, ZIP_ER_INVAL);
    auto *st = static_cast<zip_stat_t *>(data);
    zip_stat_init(st);
    st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    st->size = zip_uint64_t(state->input.size);
    st->mtime = state->input.mtime;
    return sizeof(zip_stat_t);
}

zip_int64_t fileAttributes(SourceState *state, void *data, zip_uint64_t length)
{
    if (length < sizeof(zip_file_attributes_t))
        return fail(state, ZIP_ER_INVAL);
    auto *attributes = static_cast<zip_file_attributes_t *>(data);
    attributes->valid |=
        ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
    attributes->host_system = zip_uint8_t(state->input.hostSystem);
    // The DOS attribute bits fill the low byte of the external attributes; the rest is stored as
    // zero.
    attributes->external_file_attributes = zip_uint32_t(state->input.attributes & 0xff);
    return sizeof(zip_file_attributes_t);
}

zip_int64_t callback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *state = static_cast<SourceState *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        return openFile(state);
    case ZIP_SOURCE_READ:
        return readFile(state, data, length);
    case ZIP_SOURCE_CLOSE:
        closeFile(state);
        return 0;
    case ZIP_SOURCE_STAT:
        return statFile(state, data, length);
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
        return fileAttributes(state, data, length);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&state->error, data, length);
    case ZIP_SOURCE_FREE:
        closeFile(state);
        zip_error_fini(&state->error);
        delete state;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // libzip uses the commands named here, so a new case in the switch must be added to this
        // list as well. The -1 ends the list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        return fail(state, ZIP_ER_OPNOTSUPP);
    }
}

} // namespace

zip_source *createZipEntrySource(zip *archive, ZipEntryInput input)
{
    auto *state = new SourceState;
    state->input = std::move(input);
    zip_error_init(&state->error);
    zip_source_t *source = zip_source_function(archive, callback, state);
    // On success the state belongs to the source; without a source no ZIP_SOURCE_FREE will come,
    // so it is freed here.
    if (source == nullptr) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}
