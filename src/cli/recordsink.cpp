/*
 * Sends a many-file run's table either straight to standard output or, with --output, through a
 * WholeFile::Writer. Call open first, then write for each piece, then finish, which writes the
 * last piece and commits. Any VezError goes to failed, which reports it once on standard error,
 * drops the writer and returns 2.
 */
#include "cli/recordsink.h"

#include "cli/terminal.h"
#include "engine/vezerror.h"

#include <cstdio>

int RecordSink::failed(const vez::VezError &e)
{
    const auto *refused = dynamic_cast<const vez::FileRefused *>(&e);
    std::fprintf(stderr, "vezcalc: cannot write %s: %s\n", m_args.output.c_str(),
                 refused ? refused->reason().c_str() : vez::errorDescription(e.number()));
    m_file.reset();
    return 2;
}

int RecordSink::open()
{
    if (m_args.output.empty())
        return 0;
    try {
        m_file = std::make_unique<WholeFile::Writer>(QString::fromLocal8Bit(m_args.output.c_str()));
    } catch (const vez::VezError &e) {
        return failed(e);
    }
    return 0;
}

int RecordSink::write(const std::string &text)
{
    // With no writer, pieces go to standard output, and an empty piece (such as a jsonl start)
    // writes nothing there.
    if (!m_file)
        return text.empty() ? 0 : writeResultToStdout(text);
    try {
        m_file->append(text);
    } catch (const vez::VezError &e) {
        return failed(e);
    }
    return 0;
}

int RecordSink::finish(const std::string &text)
{
    if (const int status = write(text))
        return status;
    if (m_file) {
        try {
            m_file->commit();
        } catch (const vez::VezError &e) {
            return failed(e);
        }
    }
    return 0;
}
