#pragma once
// Loads a delimited text file into a DataGrid in one pass over the whole file.
//
// Lines end with CR LF, LF or CR. A UTF-8 byte order mark is dropped; a UTF-16 byte order mark
// (little or big endian, as "Unicode text" exports carry) decodes the file as UTF-16; any other
// file that is not valid UTF-8 is read as Windows-1252. A field that starts with a double quote may hold the
// delimiter and "" for a quote, and loses its enclosing quotes; a quote never carries a field
// over a line end, so one stray quote cannot swallow the rest of the file. Rows may have
// different numbers of fields.
#include "engine/datagrid.h"
#include "engine/rowtap.h"
#include "fileio/wholefile.h"
#include "source/workbookload.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vez {

// Cell offsets are 32-bit: the largest file the load takes.
inline constexpr unsigned long long kMaxDelimitedBytes = 0xFFFFFFFFull - 1;

// The first line goes to row 0 when `firstLineToHeader`, else to row 1; field n of a line goes
// to column n. The grid becomes a fresh sheet (cells and formatting replaced). A file that
// cannot be opened returns false and leaves the grid empty; a read that fails half-way raises
// error 57 (device I/O error), so part of a file is never taken for the whole; a file past
// kMaxDelimitedBytes raises vez::FileTooLarge, which names the limit.
bool loadDelimitedText(DataGrid &grid, const std::string &path, char delimiter, bool firstLineToHeader);

// The same load from the file's bytes (false when they are too many for the grid).
bool loadDelimitedBytes(DataGrid &grid, std::string data, char delimiter, bool firstLineToHeader);

// Upper bounds of what a stretch of whole lines splits into, so the cells are allocated once in
// the width they need: its fields and lines (CR LF counts once) and its longest line in bytes
// (which no row's cell texts exceed); whether every byte is plain ASCII (isPlainAscii).
struct TextBounds {
    size_t fields = 1;
    size_t lines = 1;
    size_t longest = 0;
    bool plain = true;
};

// What a file's bytes show, counted as the read brings them in (a ReadWatch), while they are
// still in the cache: by stretch of 64 KB, its line ends and each delimiter a format may have
// (comma, semicolon, tab); whether every byte is plain ASCII; its longest line. The split sizes
// its arrays from this; bytes that no read counted (a decoded text) get a count of their own.
class ByteTally final : public WholeFile::ReadWatch {
public:
    // Counts `delimiter` (0: comma, semicolon and tab).
    explicit ByteTally(char delimiter = 0);
    void arrived(const char *bytes, size_t have) override;
    void ended(const char *bytes, size_t size) override;
    // Every one of the file's `size` bytes was counted.
    bool counted(size_t size) const { return m_ended && m_size == size; }
    bool plain() const { return m_plain; }
    // Upper bounds for the whole lines of bytes from .. to - 1 split with `delimiter`; none for a
    // delimiter not counted or a tally not ended.
    std::optional<TextBounds> bounds(size_t from, size_t to, char delimiter) const;

private:
    void countBlocks(const char *p, size_t to);
    void countBytes(const char *p, size_t to, size_t size);
    std::array<uint32_t, 4> &tile(size_t at);
    std::array<char, 3> m_delimiters;
    std::vector<std::array<uint32_t, 4>> m_tiles;  // line ends, then each delimiter
    size_t m_done = 0;                             // bytes counted
    size_t m_run = 0, m_longestRun = 0;            // blocks of 64 bytes without a line end
    size_t m_size = 0;
    bool m_plain = true;
    bool m_ended = false;
};

// The file's bytes: false when it cannot be opened; error 57 for a read that fails. A workbook
// comes as the comma-separated text of a sheet; other binary content is refused.
// `sheet` and `chosen` as WorkbookLoad::toCsv takes them.
// `unchecked`, when given, is set for a file's own bytes (not a workbook's sheet), which are then
// not looked at for a NUL byte here: the caller checks them (refuseBinary), or finds them plain.
// `tally`, when given, counts the bytes as they are read; it is left empty for a workbook.
bool readSourceBytes(const std::string &path, std::string &data, const std::string &sheet = {},
                     WorkbookSheet *chosen = nullptr, bool *unchecked = nullptr, ByteTally *tally = nullptr);
// The load of text already decoded (decodeText), its first line starting at `start`; `tap`, when
// given, is told every line's first cells as they are split. `unclosedRow`, when given, is set
// to the file's row (1-based) of the first quote that its line does not close (0: none).
bool loadDecodedText(DataGrid &grid, std::string data, size_t start, char delimiter, bool firstLineToHeader,
                     RowTap *tap = nullptr, size_t *unclosedRow = nullptr);
// The same for bytes not yet looked at: the first pass over them also finds whether every byte
// is plain ASCII (isPlainAscii), which makes them text as they stand. When one is not, nothing
// is loaded, `data` stays as it came, and the answer is empty; otherwise `data` goes to the grid.
// `tally`, when it counted these very bytes, stands in for that pass.
std::optional<bool> loadPlainText(DataGrid &grid, std::string &data, size_t start, char delimiter,
                                  bool firstLineToHeader, RowTap *tap = nullptr, size_t *unclosedRow = nullptr,
                                  const ByteTally *tally = nullptr);

// The conversions the load uses, for reuse.
bool isValidUtf8(std::string_view bytes);
// True when every byte is 1 .. 127: text as it stands, with no NUL byte and no byte order mark.
bool isPlainAscii(std::string_view bytes);
std::string windows1252ToUtf8(std::string_view bytes);
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);
// Raises vez::NotText for bytes that hold a NUL byte without a UTF-16 byte-order mark: no text
// file of any code page has one, and its cells would only read as no numbers.
void refuseBinary(std::string_view data, const std::string &path);
// A file's bytes as UTF-8 by the rules above; returns where the text starts in `data` (after a
// UTF-8 byte order mark), `data` being rewritten when it was converted.
size_t decodeText(std::string &data);

} // namespace vez
