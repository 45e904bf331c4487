#include "platform/datetime/datetext.h"

#include <QLocale>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any text a linked program pokes goes through DateText::parse. Whatever it
// accepts must be a supported date whose short text reads back as itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QLocale locales[] = {
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Japanese, QLocale::Japan),
    };
    const QString texts[] = {
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)),
        QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2)),
    };
    for (const QLocale &locale : locales) {
        for (const QString &text : texts) {
            const auto date = DateText::parse(text, locale);
            if (!date)
                continue;
            if (!DateText::inRange(*date))
                std::abort();
            const auto back = DateText::parse(DateText::shortDate(*date, locale), locale);
            if (!back || *back != *date)
                std::abort();
        }
    }
    return 0;
}
