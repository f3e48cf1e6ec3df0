// What a later start (or anyone who reaches the socket) sends the running copy: any bytes,
// in any pieces. The decoder takes a message only when it is exactly one path, and then the
// path encodes back to the very same bytes.
#include "app/handoffmessage.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString path;
    const HandOffMessage::Status whole = HandOffMessage::decode(bytes, path);
    if (whole == HandOffMessage::Status::Complete) {
        FUZZ_CHECK(!path.isEmpty());
        FUZZ_CHECK(HandOffMessage::encode(path) == bytes);
    }
    // Arriving in pieces: more bytes are awaited until one whole message is there, which is
    // taken at that point alone; after a message or a refusal, more bytes are refused.
    HandOffMessage::Status last = HandOffMessage::Status::Incomplete;
    for (qsizetype n = 0; n <= bytes.size(); ++n) {
        QString part;
        const HandOffMessage::Status s = HandOffMessage::decode(bytes.left(n), part);
        if (last != HandOffMessage::Status::Incomplete)
            FUZZ_CHECK(s == HandOffMessage::Status::Invalid);
        last = s;
    }
    FUZZ_CHECK(last == whole);
    return 0;
}
