/*
 * Checks bytes against the rules of UTF-8 and reports the line of the first fault. FirstFault
 * steps from sequence to sequence by the length that sequenceLength gives, where 0 means
 * malformed, cut short or NUL.
 */
#include "interchange/utf8text.h"

#include <QCoreApplication>

namespace Utf8Text {

qsizetype BomLength(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0.
int sequenceLength(const unsigned char *text, qsizetype at, qsizetype size)
{
    const unsigned char lead = text[at];
    if (lead == 0)
        return 0;
    if (lead < 0x80)
        return 1;
    int length = 0;
    // Bounds for the second byte only; later ones range from 80 to BF. E0 needs at least A0, since
    // E0 80 80 would be an overlong form, and F4 at most 8F, which ends at U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is a fault; this also keeps the loop inside them.
    if (at + length > size)
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = text[at + i];
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

} // namespace

std::optional<Fault> FirstFault(QByteArrayView bytes, int firstLine)
{
    const auto *text = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    int line = firstLine;
    for (qsizetype at = 0; at < size;) {
        if (text[at] == '\n') {
            // Only LF counts, so CR LF is one line.
            ++line;
            ++at;
            continue;
        }
        const int length = sequenceLength(text, at, size);
        if (length == 0)
            return Fault{line, text[at] == 0};
        at += length;
    }
    return std::nullopt;
}

QString FaultText(const Fault &fault)
{
    return fault.nul ? QCoreApplication::translate("Interchange", "the line holds a NUL byte: this is no text file")
                     : QCoreApplication::translate("Interchange", "the line is not UTF-8 text");
}

} // namespace Utf8Text
