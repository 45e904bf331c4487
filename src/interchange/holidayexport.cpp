/*
 * Runs the table's rows through a HolidayFileWriter into one buffer, and passes the buffer on each
 * time it reaches PieceBytes and once more after the closing bytes.
 */
#include "interchange/holidayexport.h"

#include "holidaydata/holidayservice.h"

namespace {

// Large enough that a write costs little beside the text it carries.
constexpr qsizetype PieceBytes = 256 * 1024;

} // namespace

ExportResult ExportHolidays(HolidayService &service, FileFormat format,
                            const std::function<bool(const QByteArray &)> &write)
{
    ExportResult result;
    HolidayFileWriter writer(format);
    QByteArray piece;
    // The extra room is for the holiday that carries the piece past PieceBytes.
    piece.reserve(PieceBytes + 4096);
    writer.begin(piece);
    result.status = service.forEachHoliday([&](const Holiday &holiday) {
        writer.add(holiday, piece);
        if (piece.size() < PieceBytes)
            return true;
        result.writeFailed = !write(piece);
        piece.resize(0);
        return !result.writeFailed;
    });
    // After a failure the file is left without its ending.
    if (result.status && !result.writeFailed) {
        writer.end(piece);
        result.writeFailed = !write(piece);
    }
    result.written = writer.written();
    result.undated = writer.undated();
    return result;
}
