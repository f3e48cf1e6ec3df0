#pragma once
// The last step of every PDF this program writes as PDF/A-1b. Qt's writer embeds each font as
// a subset and tags its /FontName ("ABCDEF+Name") but leaves the tag off the font's /BaseFont,
// which the archival form requires to be the same name; and it writes no /ModDate beside the
// XMP's modify date. Both are mended here, the rest of the file kept byte for byte as far as a
// rewrite allows (no object or cross-reference streams, which PDF 1.4 does not know).
#include <QByteArray>

namespace PdfArchive {

// `pdf` rewritten as above; throws std::runtime_error when it is no PDF qpdf can read.
QByteArray mended(const QByteArray &pdf);

} // namespace PdfArchive
