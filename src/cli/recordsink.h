#pragma once
// Where a run over many files writes its table while it computes: standard output, flushed
// after each piece, or --output, whose old file stays until the table is whole.
#include "cli/cliargs.h"
#include "fileio/wholefile.h"

#include <memory>
#include <string>

class RecordSink {
public:
    explicit RecordSink(const CliArgs &a) : m_args(a) {}
    // Opens --output (nothing to open for standard output): 0, or 2 after saying why not.
    int open();
    // One piece, written through: 0, or 2 after saying on standard error that it was lost.
    int write(const std::string &text);
    // The last piece, and --output takes the old file's place: 0 or 2.
    int finish(const std::string &text);

private:
    int failed(const vez::VezError &e);

    const CliArgs &m_args;
    std::unique_ptr<WholeFile::Writer> m_file;
};
