// A computation log as anyone with the folder may have left it: any bytes. The check never
// fails on them, and an append to a log that checks intact leaves one that checks intact, with
// one more entry that follows the last (a last entry without its line end included).
#include "fuzzcheck.h"
#include "records/computationlog.h"
#include "records/logcheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const LogCheck before = checkLog(bytes);
    FUZZ_CHECK(before.entries >= 0);
    FUZZ_CHECK(before.intact() == (before.brokenLine == 0 && before.tornLine == 0));
    (void)before.text();

    static QTemporaryDir dir;
    const QString path = dir.filePath(ComputationLog::fileName);
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }
    const ComputationLog::Appended a = ComputationLog(path).append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("fuzz")}});
    FUZZ_CHECK(a.ok);
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    FUZZ_CHECK(after.startsWith(bytes));
    if (before.intact()) {
        const LogCheck check = checkLog(after);
        FUZZ_CHECK(check.intact());
        FUZZ_CHECK(check.entries == before.entries + 1);
        FUZZ_CHECK(check.lastSequence == a.sequence && check.lastSha256 == a.sha256);
    }
    return 0;
}
