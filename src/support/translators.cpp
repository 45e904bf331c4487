#include "support/translators.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

bool install(const QLocale &locale, const QString &name, const QString &directory)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, name, QStringLiteral("_"), directory)
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

bool InstallTranslators(const QString &directory, const QLocale &locale)
{
    install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (install(locale, QStringLiteral("orvan"), directory))
        return true;
    // A language we have no catalogue for reads the sources' English, whose
    // plural forms ("1 holiday") live in a catalogue too.
    install(QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("orvan"), directory);
    return false;
}
