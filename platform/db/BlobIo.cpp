/*
 * Reads and writes the contents of Firebird BLOBs through the object API, in segments of at most
 * 32768 bytes. The whole-blob read collects the segments handed over by the streaming read. The
 * write creates a blob, puts the bytes in order and returns the id the engine filled in.
 */
#include "platform/db/BlobIo.h"

#include <algorithm>
#include <vector>

using namespace Firebird;

namespace db::blob {
namespace {

constexpr unsigned kSegmentSize = 32768;

} // namespace

QByteArray read(IAttachment* attachment, ITransaction* transaction, const ISC_QUAD& id)
{
    QByteArray bytes;
    read(attachment, transaction, id, [&bytes](QByteArrayView segment) { bytes.append(segment); });
    return bytes;
}

void read(IAttachment* attachment, ITransaction* transaction, const ISC_QUAD& id,
          const std::function<void(QByteArrayView)>& sink)
{
    fb::Status status;
    // Copied because openBlob takes a non-const id pointer.
    ISC_QUAD blobId = id;
    fb::Ref<IBlob> blob(attachment->openBlob(status.get(), transaction, &blobId, 0, nullptr));
    status.check();
    std::vector<char> segment(kSegmentSize);
    for (;;) {
        unsigned got = 0;
        // RESULT_SEGMENT (part of a longer segment) is passed on just like RESULT_OK. NO_DATA ends
        // the loop, and any other result makes status.check throw.
        const int result = blob->getSegment(status.get(), kSegmentSize, segment.data(), &got);
        if (result == IStatus::RESULT_OK || result == IStatus::RESULT_SEGMENT)
            sink(QByteArrayView(segment.data(), qsizetype(got)));
        else if (result == IStatus::RESULT_NO_DATA)
            break;
        else
            status.check();
    }
    blob->close(status.get());
    status.check();
    // After a successful close the handle is already released, so take() keeps the Ref from
    // releasing it again.
    blob.take();
}

ISC_QUAD write(IAttachment* attachment, ITransaction* transaction, const QByteArray& bytes)
{
    fb::Status status;
    ISC_QUAD id{};
    fb::Ref<IBlob> blob(attachment->createBlob(status.get(), transaction, &id, 0, nullptr));
    status.check();
    // For example, 70000 bytes go out as 32768, 32768 and 4464. Empty bytes put no segment, but an
    // empty blob is still created and its id returned.
    for (qsizetype at = 0; at < bytes.size(); at += kSegmentSize) {
        const auto size = unsigned(std::min<qsizetype>(kSegmentSize, bytes.size() - at));
        blob->putSegment(status.get(), size, bytes.constData() + at);
        status.check();
    }
    blob->close(status.get());
    status.check();
    blob.take();
    return id;
}

} // namespace db::blob
